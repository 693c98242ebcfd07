#include "state_reader.h"

#include <cstring>

namespace vantore
{

namespace
{
    // A state of three parameters is 156 bytes; this leaves room for anything a
    // later version or a host may add while keeping a zip bomb harmless.
    constexpr size_t maxPayloadBytes = size_t { 1 } << 20;

    // The state is two levels deep; unknown children get some room of their own.
    constexpr int maxDepth = 32;

    // The framework's var type markers.
    enum Marker : uint8_t
    {
        intMarker = 1,
        boolTrueMarker = 2,
        boolFalseMarker = 3,
        doubleMarker = 4,
        stringMarker = 5,
        int64Marker = 6,
        arrayMarker = 7,
        binaryMarker = 8
    };

    /** Strict UTF-8: every lead byte has its continuation bytes, and no
        overlong form, surrogate or code point beyond U+10FFFF. The framework's
        own check lets a lead byte pass whatever follows it, and a name like
        that is written back with a length that does not match its bytes,
        which garbles everything written after it.
    */
    bool isWellFormedUtf8 (const uint8_t* bytes, size_t length) noexcept
    {
        for (size_t i = 0; i < length;)
        {
            const auto lead = bytes[i];

            if (lead < 0x80)
            {
                ++i;
                continue;
            }

            size_t extra;
            uint32_t codePoint, smallest;

            if (lead >= 0xc2 && lead <= 0xdf)       { extra = 1; codePoint = lead & 0x1fu; smallest = 0x80; }
            else if ((lead & 0xf0) == 0xe0)         { extra = 2; codePoint = lead & 0x0fu; smallest = 0x800; }
            else if (lead >= 0xf0 && lead <= 0xf4)  { extra = 3; codePoint = lead & 0x07u; smallest = 0x10000; }
            else                                    return false;

            if (length - i <= extra)
                return false;

            for (size_t k = 1; k <= extra; ++k)
            {
                const auto next = bytes[i + k];

                if ((next & 0xc0) != 0x80)
                    return false;

                codePoint = (codePoint << 6) | (next & 0x3fu);
            }

            if (codePoint < smallest || codePoint > 0x10ffff || (codePoint >= 0xd800 && codePoint <= 0xdfff))
                return false;

            i += extra + 1;
        }

        return true;
    }

    // The framework's stream reader copies a string's content in pieces of
    // this size, and a binary block's in one piece.
    constexpr size_t stringPieceSize = 8192;

    /** The inflated bytes, and the blob they came from. */
    struct Payload
    {
        const void* blob;
        size_t blobSize;
        juce::MemoryBlock bytes;
    };

    // Byte by byte, as the framework's reader takes its input: the decompressor
    // gives nothing for a read that runs into corrupt data, so a larger read
    // would lose what came before the fault along with it.
    Payload inflate (const void* data, size_t sizeInBytes)
    {
        juce::MemoryInputStream compressed (data, sizeInBytes, false);
        juce::GZIPDecompressorInputStream zlib (compressed);
        juce::MemoryOutputStream bytes;
        char byte;

        while (bytes.getDataSize() < maxPayloadBytes && zlib.read (&byte, 1) == 1)
            bytes.writeByte (byte);

        return { data, sizeInBytes, bytes.getMemoryBlock() };
    }

    /** Whether the stream turned corrupt after the payload's bytes, rather than
        ending there. The decompressor's rule above tells the two apart: one
        read of more than there is gives all of it at an end and nothing at a
        break. Only a read that runs past the payload needs to know, so the
        blob is inflated a second time only then.
    */
    bool breaksOff (const Payload& payload)
    {
        const auto size = payload.bytes.getSize();

        if (size == 0 || size >= maxPayloadBytes)
            return false;

        juce::MemoryInputStream compressed (payload.blob, payload.blobSize, false);
        juce::GZIPDecompressorInputStream zlib (compressed);
        juce::HeapBlock<char> all (size + 1);
        return zlib.read (all.get(), static_cast<int> (size + 1)) == 0;
    }

    /** Reads the stream form as the framework's stream reader does: past the
        end every byte reads as 0. */
    class PayloadReader
    {
    public:
        PayloadReader (const Payload& payloadToRead)
            : payload (payloadToRead),
              data (static_cast<const uint8_t*> (payload.bytes.getData())),
              size (payload.bytes.getSize())
        {
        }

        juce::ValueTree readTree (int depth)
        {
            const auto type = readIdentifierText();

            if (type.isEmpty())
                return {};

            juce::ValueTree tree { juce::Identifier (type) };
            const auto numProperties = readCompressedInt();

            if (numProperties < 0)
                return tree;

            for (int i = 0; i < numProperties && ! exhausted(); ++i)
            {
                // As the framework does, a property without a name is passed
                // over without reading its value.
                const auto name = readIdentifierText();

                if (name.isNotEmpty())
                    tree.setProperty (juce::Identifier (name), readVar (depth), nullptr);
            }

            const auto numChildren = readCompressedInt();

            if (depth >= maxDepth)
                return tree;

            for (int i = 0; i < numChildren; ++i)
            {
                auto child = readTree (depth + 1);

                if (! child.isValid())
                    break;

                tree.appendChild (child, nullptr);
            }

            return tree;
        }

    private:
        bool exhausted() const noexcept { return position >= size; }
        size_t remaining() const noexcept { return size - position; }

        uint8_t readByte() noexcept
        {
            return exhausted() ? uint8_t { 0 } : data[position++];
        }

        /** A little-endian number of the given size; one whose bytes run out
            reads as 0, and what was left of it is consumed. */
        uint64_t readFixed (size_t numBytes) noexcept
        {
            if (remaining() < numBytes)
            {
                position = size;
                return 0;
            }

            uint64_t value = 0;

            for (size_t i = 0; i < numBytes; ++i)
                value |= static_cast<uint64_t> (data[position++]) << (8 * i);

            return value;
        }

        /** A count byte (bit 7 for negative) and up to four magnitude bytes,
            with the framework's wrap-around for magnitudes beyond an int. A
            count over 4 reads as 0. */
        int readCompressedInt() noexcept
        {
            const auto sizeByte = readByte();
            const auto numBytes = static_cast<size_t> (sizeByte & 0x7f);

            if (sizeByte == 0 || numBytes > 4)
                return 0;

            const auto bits = static_cast<uint32_t> (readFixed (numBytes));
            const auto negative = (sizeByte & 0x80) != 0;
            return static_cast<int> (negative ? 0u - bits : bits);
        }

        struct RawText
        {
            const char* start;
            int length;
        };

        /** The bytes up to the next zero, which is consumed too. */
        RawText readRawText() noexcept
        {
            const auto start = position;

            while (! exhausted() && data[position] != 0)
                ++position;

            const RawText text { reinterpret_cast<const char*> (data + start), static_cast<int> (position - start) };
            readByte();
            return text;
        }

        /** A type or property name: text that is not valid UTF-8 counts as none. */
        juce::String readIdentifierText()
        {
            const auto text = readRawText();

            if (text.length == 0 || ! isWellFormedUtf8 (reinterpret_cast<const uint8_t*> (text.start), static_cast<size_t> (text.length)))
                return {};

            return juce::String::fromUTF8 (text.start, text.length);
        }

        juce::var readVar (int depth)
        {
            const auto numBytes = readCompressedInt();

            if (numBytes <= 0)
                return {};

            const auto contentBytes = static_cast<size_t> (numBytes - 1);

            switch (readByte())
            {
                case intMarker:         return static_cast<int> (static_cast<uint32_t> (readFixed (4)));
                case int64Marker:       return static_cast<juce::int64> (readFixed (8));
                case boolTrueMarker:    return true;
                case boolFalseMarker:   return false;
                case doubleMarker:
                {
                    const auto bits = readFixed (8);
                    double value;
                    std::memcpy (&value, &bits, sizeof (value));
                    return value;
                }
                case stringMarker:      return readString (contentBytes);
                case binaryMarker:      return readContent (contentBytes, contentBytes);
                case arrayMarker:       return readArray (depth);
                default:
                    skip (contentBytes);
                    return {};
            }
        }

        juce::var readArray (int depth)
        {
            juce::var array { juce::Array<juce::var>() };
            const auto numElements = readCompressedInt();

            if (depth >= maxDepth)
                return array;

            for (int i = 0; i < numElements && ! exhausted(); ++i)
                array.append (readVar (depth + 1));

            return array;
        }

        /** A string value: its bytes end in a zero, where the text ends. */
        juce::String readString (size_t count)
        {
            juce::MemoryOutputStream text;
            text << readContent (count, stringPieceSize);
            return text.toUTF8();
        }

        /** Content that the framework reads in pieces of pieceSize: up to the
            end where the stream ends, but where it breaks off the piece that
            reaches past the break delivers nothing, nor does any read after it.
        */
        juce::MemoryBlock readContent (size_t count, size_t pieceSize)
        {
            auto available = juce::jmin (count, remaining());

            if (available < count && breaksOff (payload))
            {
                available -= available % pieceSize;
                juce::MemoryBlock wholePieces (data + position, available);
                position = size;
                return wholePieces;
            }

            juce::MemoryBlock bytes (data + position, available);
            position += available;
            return bytes;
        }

        void skip (size_t count) noexcept
        {
            position += juce::jmin (count, remaining());
        }

        const Payload& payload;
        const uint8_t* data;
        size_t size;
        size_t position = 0;
    };
} // namespace

juce::ValueTree readStateTree (const void* data, size_t sizeInBytes)
{
    if (data == nullptr || sizeInBytes == 0)
        return {};

    const auto payload = inflate (data, sizeInBytes);
    return PayloadReader (payload).readTree (0);
}

} // namespace vantore
