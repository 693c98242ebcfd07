#include "state_forecast.h"

#include <zlib.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

namespace vantore::fuzz
{

namespace
{

// The framework hands zlib the compressed blob in pieces of this size, copies
// a string's content in pieces of this size and skips the content of a value
// it does not know in pieces of this size. Where a corrupt stream breaks off
// depends on the first; what a cut read still delivers, on the other two.
constexpr size_t compressedPieceSize = 32768;
constexpr size_t stringPieceSize = 8192;
constexpr size_t skipPieceSize = 16384;

constexpr int maxCompressedIntBytes = 4;

enum Marker : uint8_t
{
    intMarker = 1,
    trueMarker = 2,
    falseMarker = 3,
    doubleMarker = 4,
    stringMarker = 5,
    int64Marker = 6,
    arrayMarker = 7,
    binaryMarker = 8
};

/** The inflated payload as the framework's decompressing stream delivers it.

    zlib is asked for one byte per call, so every byte that a reader of any
    read size could get is seen. A call that reports corrupt data loses the
    byte it produced; after that, a read that reaches past the last good byte
    delivers nothing, and neither does any read after it. A stream that merely
    ends (input used up, end of the zlib stream, a preset dictionary asked for)
    delivers what there is.
*/
class Payload final
{
public:
    Payload (const uint8_t* data, size_t size)
        : input (data), inputSize (size)
    {
        if (inflateInit (&stream) != Z_OK)
            end = End::corrupt;
    }

    ~Payload()
    {
        inflateEnd (&stream);
    }

    Payload (const Payload&) = delete;
    Payload& operator= (const Payload&) = delete;

    /** Reads up to count bytes into dest, or past them when dest is null. */
    size_t read (uint8_t* dest, size_t count)
    {
        if (failed || count == 0)
            return 0;

        while (produced.size() - position < count && end == End::open)
            inflateOneByte();

        const auto available = produced.size() - position;

        if (available < count && end == End::corrupt)
        {
            failed = true;
            return 0;
        }

        const auto n = std::min (count, available);

        if (dest != nullptr && n > 0)
            std::memcpy (dest, produced.data() + position, n);

        position += n;
        return n;
    }

    /** True once nothing more can be read. */
    bool isExhausted() const
    {
        return failed || (end != End::open && position == produced.size());
    }

private:
    enum class End
    {
        open,
        clean,
        corrupt
    };

    void inflateOneByte()
    {
        for (;;)
        {
            uint8_t byte = 0;
            stream.next_out = &byte;
            stream.avail_out = 1;

            const auto result = inflate (&stream, Z_NO_FLUSH);
            const auto gotByte = stream.avail_out == 0;

            switch (result)
            {
                case Z_OK:
                case Z_BUF_ERROR:
                    break;

                case Z_STREAM_END:
                    end = End::clean;
                    break;

                case Z_NEED_DICT:
                    end = End::clean;
                    return;

                default:
                    end = End::corrupt;
                    return;
            }

            if (gotByte)
            {
                produced.push_back (byte);
                return;
            }

            // No byte and no end: zlib has used up the piece it was given.
            if (end != End::open)
                return;

            if (! feedNextPiece())
            {
                end = End::clean;
                return;
            }
        }
    }

    bool feedNextPiece()
    {
        if (fed == inputSize)
            return false;

        const auto n = std::min (compressedPieceSize, inputSize - fed);
        stream.next_in = const_cast<Bytef*> (input + fed);
        stream.avail_in = static_cast<uInt> (n);
        fed += n;
        return true;
    }

    const uint8_t* input;
    size_t inputSize;
    size_t fed = 0;
    z_stream stream {};
    std::vector<uint8_t> produced;
    size_t position = 0;
    End end = End::open;
    bool failed = false;
};

bool isPlainAscii (const std::string& text)
{
    return std::all_of (text.begin(), text.end(), [] (char c) { return static_cast<uint8_t> (c) < 0x80; });
}

/** Reads the items of the value-tree stream form the way the framework does. */
class ItemReader final
{
public:
    explicit ItemReader (Payload& p) : payload (p) {}

    bool isExhausted() const { return payload.isExhausted(); }

    /** False once a type or property name that was not plain ASCII has been
        read: the framework decodes those, and some bytes decode to an empty
        name, which changes how everything after it is read.
    */
    bool textsWerePlain() const { return textsPlain; }

    /** The bytes before the next zero byte; the end of the payload reads as zeros. */
    std::string readText()
    {
        std::string text;

        for (auto c = readByte(); c != 0; c = readByte())
            text.push_back (static_cast<char> (c));

        textsPlain = textsPlain && isPlainAscii (text);
        return text;
    }

    /** A count byte (bit 7: negative), then that many magnitude bytes, least
        significant first; more than four, or fewer bytes than announced,
        read as 0.
    */
    int readCompressedInt()
    {
        const auto sizeByte = readByte();
        const auto count = static_cast<size_t> (sizeByte & 0x7f);

        if (sizeByte == 0 || count > maxCompressedIntBytes)
            return 0;

        uint8_t bytes[maxCompressedIntBytes] {};

        if (payload.read (bytes, count) != count)
            return 0;

        const auto magnitude = static_cast<uint32_t> (bytes[0])
                             | static_cast<uint32_t> (bytes[1]) << 8
                             | static_cast<uint32_t> (bytes[2]) << 16
                             | static_cast<uint32_t> (bytes[3]) << 24;

        return static_cast<int> ((sizeByte & 0x80) != 0 ? 0u - magnitude : magnitude);
    }

    /** One property value: its kind, and its number or text. */
    struct Value
    {
        enum class Kind
        {
            empty,
            number,
            text,
            other
        };

        Kind kind = Kind::empty;
        double number = 0.0;
        std::string text;
    };

    /** Reads one value. The length in front of it only bounds texts, raw
        blocks and values of unknown kind: numbers take their own size whatever
        it says, a number cut short reads as 0, and an array's elements follow
        it.
    */
    Value readValue()
    {
        Value value;
        int64_t valuesLeft = 1;

        // Once the payload is exhausted, every value still to come reads as empty.
        for (auto first = true; valuesLeft > 0 && ! payload.isExhausted(); first = false)
        {
            --valuesLeft;
            const auto length = readCompressedInt();

            if (length <= 0)
                continue;

            const auto content = static_cast<size_t> (length - 1);
            Value item;
            item.kind = Value::Kind::number;

            switch (readByte())
            {
                case trueMarker:
                    item.number = 1.0;
                    break;

                case falseMarker:
                    break;

                case intMarker:
                    item.number = static_cast<double> (static_cast<int32_t> (readFixed<uint32_t>()));
                    break;

                case int64Marker:
                    item.number = static_cast<double> (static_cast<int64_t> (readFixed<uint64_t>()));
                    break;

                case doubleMarker:
                {
                    const auto bits = readFixed<uint64_t>();
                    std::memcpy (&item.number, &bits, sizeof (bits));
                    break;
                }

                case stringMarker:
                {
                    const auto s = readPieces (content);
                    item.kind = Value::Kind::text;
                    item.text = s.substr (0, s.find ('\0'));
                    break;
                }

                case binaryMarker:
                    item.kind = Value::Kind::other;
                    payload.read (nullptr, content);
                    break;

                case arrayMarker:
                    item.kind = Value::Kind::other;
                    valuesLeft += std::max (0, readCompressedInt());
                    break;

                default:
                    item.kind = Value::Kind::empty;
                    skip (content);
                    break;
            }

            if (first)
                value = item;
        }

        return value;
    }

private:
    uint8_t readByte()
    {
        uint8_t b = 0;
        payload.read (&b, 1);
        return b;
    }

    /** A little-endian number of fixed size; 0 when fewer bytes are left. */
    template <typename Unsigned>
    Unsigned readFixed()
    {
        uint8_t bytes[sizeof (Unsigned)] {};

        if (payload.read (bytes, sizeof (bytes)) != sizeof (bytes))
            return 0;

        Unsigned n = 0;

        for (size_t i = sizeof (bytes); i-- > 0;)
            n = static_cast<Unsigned> (n << 8) | bytes[i];

        return n;
    }

    std::string readPieces (size_t count)
    {
        std::string s;

        while (count > 0)
        {
            char piece[stringPieceSize];
            const auto n = payload.read (reinterpret_cast<uint8_t*> (piece), std::min (count, stringPieceSize));

            if (n == 0)
                break;

            s.append (piece, n);
            count -= n;
        }

        return s;
    }

    void skip (size_t count)
    {
        while (count > 0 && ! payload.isExhausted())
            count -= payload.read (nullptr, std::min (count, skipPieceSize));
    }

    Payload& payload;
    bool textsPlain = true;
};

/** A tree's type, properties and child count, as far as naming needs them. */
struct TreeHead
{
    std::string type;
    std::optional<ItemReader::Value> id, value;
    bool readsChildren = false;
    int childCount = 0;
};

TreeHead readTreeHead (ItemReader& reader)
{
    static const std::string idName { "id" }, valueName { "value" };

    TreeHead head;
    head.type = reader.readText();

    if (head.type.empty())
        return head;

    // A negative property count ends the tree there, before its child count.
    const auto propertyCount = reader.readCompressedInt();

    if (propertyCount < 0)
        return head;

    // Once the payload is exhausted, every further property has an empty name,
    // and a property with an empty name is skipped without reading a value.
    for (int i = 0; i < propertyCount && ! reader.isExhausted(); ++i)
    {
        const auto name = reader.readText();

        if (name.empty())
            continue;

        auto value = reader.readValue();

        if (name == idName)
            head.id = std::move (value);
        else if (name == valueName)
            head.value = std::move (value);
    }

    head.readsChildren = true;
    head.childCount = reader.readCompressedInt();
    return head;
}

/** What a child that names a parameter gives it. A value that is not a number
    counts as missing, as the processor treats it.
*/
RestoreForecast::Parameter forecastFor (const std::optional<ItemReader::Value>& value)
{
    using Kind = ItemReader::Value::Kind;
    using Taken = RestoreForecast::Parameter::Value;

    RestoreForecast::Parameter parameter;
    parameter.named = true;

    if (! value.has_value())
        return parameter;

    switch (value->kind)
    {
        case Kind::empty:
            parameter.value = Taken::number;
            break;

        case Kind::number:
            if (! std::isnan (value->number))
            {
                parameter.value = Taken::number;
                parameter.number = value->number;
            }
            break;

        case Kind::text:
        case Kind::other:
            parameter.value = Taken::other;
            break;
    }

    return parameter;
}

} // namespace

RestoreForecast forecastRestore (const uint8_t* data, size_t size, const std::array<std::string_view, 3>& parameterIDs)
{
    static const std::string stateType { "PARAMS" };

    RestoreForecast forecast;
    Payload payload (data, size);
    ItemReader reader (payload);

    const auto root = readTreeHead (reader);

    if (! isPlainAscii (root.type))
        forecast.verdict = RestoreForecast::Verdict::unknown;
    else if (root.type == stateType)
        forecast.verdict = RestoreForecast::Verdict::accepted;
    else
        return forecast;

    auto idsPlain = true;

    if (! root.readsChildren)
    {
        forecast.namesKnown = reader.textsWerePlain();
        return forecast;
    }

    // Children still to read, one entry per open tree, the root's first. The
    // walk is iterative: a crafted payload can nest trees far deeper than a
    // recursive reader's stack would allow.
    std::vector<int> childrenLeft { root.childCount };

    while (! childrenLeft.empty())
    {
        if (childrenLeft.back() <= 0)
        {
            childrenLeft.pop_back();
            continue;
        }

        --childrenLeft.back();
        const auto isRootsChild = childrenLeft.size() == 1;
        const auto child = readTreeHead (reader);

        // A child without a type is no tree: its parent stops reading children.
        if (child.type.empty())
        {
            childrenLeft.pop_back();
            continue;
        }

        if (isRootsChild && child.id.has_value() && child.id->kind == ItemReader::Value::Kind::text)
        {
            idsPlain = idsPlain && isPlainAscii (child.id->text);

            for (size_t i = 0; i < parameterIDs.size(); ++i)
                if (child.id->text == parameterIDs[i])
                    forecast.parameters[i] = forecastFor (child.value);
        }

        if (child.readsChildren)
            childrenLeft.push_back (child.childCount);
    }

    forecast.namesKnown = reader.textsWerePlain() && idsPlain;
    return forecast;
}

} // namespace vantore::fuzz
