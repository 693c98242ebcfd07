#include "host_test.h"
#include "parameter_values.h"
#include "plug_frame.h"
#include "plugin_ids.h"
#include "signals.h"
#include "x11_window.h"

#include "pluginterfaces/gui/iplugview.h"

#include <atomic>
#include <cmath>
#include <thread>

using namespace vantore::host;
using namespace vantore::test;
using namespace Steinberg;
using namespace Steinberg::Vst;

namespace
{
constexpr int editorWidth = 404, editorHeight = 255;
constexpr auto paintTimeout = std::chrono::seconds (3);

// Colours of the editor's painting at points no control covers.
constexpr std::uint32_t windowBackground = 0x2d2d30;
constexpr std::uint32_t ruleShadow = 0x1a1a1c, ruleBorder = 0x404040;

bool showsTheEditor (const X11Window& window)
{
    return window.pixel (5, 100) == windowBackground && window.pixel (0, 32) == ruleShadow && window.pixel (0, 33) == ruleBorder;
}

testing::AssertionResult hasEditorSize (const ViewRect& r, int left = 0, int top = 0)
{
    if (r.left == left && r.top == top && r.getWidth() == editorWidth && r.getHeight() == editorHeight)
        return testing::AssertionSuccess();

    return testing::AssertionFailure() << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

/** The editor's view as a host shows it: created by the controller, given a
    frame that offers the host's run loop, attached to the host's window;
    removed, left without its frame and released on close(). */
class HostedView final
{
public:
    HostedView (PluginInstance& plugin, HostContext& host) :
        view (owned (plugin.controller().createView (ViewType::kEditor))),
        frame (owned (new PlugFrame (host)))
    {
    }

    ~HostedView() { close(); }

    HostedView (const HostedView&) = delete;
    HostedView& operator= (const HostedView&) = delete;

    IPlugView* operator->() const { return view.get(); }
    bool exists() const { return view != nullptr; }
    const PlugFrame& hostFrame() const { return *frame; }

    testing::AssertionResult attachTo (const X11Window& window)
    {
        if (view == nullptr)
            return testing::AssertionFailure() << "the controller created no \"editor\" view";

        if (view->setFrame (frame) != kResultTrue)
            return testing::AssertionFailure() << "setFrame refused";

        if (const auto result = view->attached (window.handle(), kPlatformTypeX11EmbedWindowID); result != kResultTrue)
            return testing::AssertionFailure() << "attached returned " << result;

        attached = true;
        return testing::AssertionSuccess();
    }

    testing::AssertionResult close()
    {
        auto result = testing::AssertionSuccess();

        if (attached && view->removed() != kResultTrue)
            result = testing::AssertionFailure() << "removed refused";

        attached = false;

        if (view != nullptr)
            view->setFrame (nullptr);

        view = nullptr;
        return result;
    }

private:
    IPtr<IPlugView> view;
    IPtr<PlugFrame> frame;
    bool attached = false;
};
} // namespace

/** A test with a host window on the display that DISPLAY names. Without a
    display it fails: the view cannot be tested without one. */
class View : public PluginTest
{
protected:
    void SetUp() override
    {
        PluginTest::SetUp();

        if (HasFatalFailure())
            return;

        window = std::make_unique<X11Window> (editorWidth, editorHeight);
        ASSERT_TRUE (window->ready());
    }

    void TearDown() override
    {
        window.reset();
        PluginTest::TearDown();
    }

    testing::AssertionResult drawnWithin (const X11Window& w, std::chrono::milliseconds timeout)
    {
        if (bundle.host().runUntil ([&]
                                    { return showsTheEditor (w); },
                                    timeout))
            return testing::AssertionSuccess();

        return testing::AssertionFailure() << "the window shows no editor after " << timeout.count() << " ms: pixel (5, 100) is "
                                           << std::hex << w.pixel (5, 100);
    }

    std::unique_ptr<X11Window> window;
};

TEST_F (View, IsTheFixedSizeEditorForX11AndDrawsIntoTheHostWindow)
{
    EXPECT_EQ (plugin->controller().createView ("inspector"), nullptr);

    HostedView view (*plugin, bundle.host());
    ASSERT_TRUE (view.exists());

    ViewRect size;
    ASSERT_EQ (view->getSize (&size), kResultTrue);
    EXPECT_TRUE (hasEditorSize (size));
    EXPECT_EQ (view->canResize(), kResultFalse);
    EXPECT_EQ (view->isPlatformTypeSupported (kPlatformTypeX11EmbedWindowID), kResultTrue);
    EXPECT_EQ (view->isPlatformTypeSupported (kPlatformTypeHWND), kResultFalse);
    EXPECT_EQ (view->isPlatformTypeSupported (kPlatformTypeNSView), kResultFalse);

    ASSERT_TRUE (view.attachTo (*window));

    // On attaching, the view asks its frame for its size.
    const auto& requests = view.hostFrame().resizeRequests();
    ASSERT_FALSE (requests.empty());

    for (const auto& request : requests)
        EXPECT_TRUE (hasEditorSize (request));

    ASSERT_EQ (view->getSize (&size), kResultTrue);
    EXPECT_TRUE (hasEditorSize (size));
    EXPECT_TRUE (drawnWithin (*window, paintTimeout));
    EXPECT_TRUE (view.close());
}

//==============================================================================
struct SizeRequest
{
    const char* name;
    ViewRect asked;
    int left, top; // of the answer, which is always the editor's size
};

void PrintTo (const SizeRequest& r, std::ostream* os)
{
    *os << r.name;
}

class SizeRequests : public View,
                     public testing::WithParamInterface<SizeRequest>
{
};

// A host that lets the user drag the frame asks the view first, then sets the
// size that the view allowed.
TEST_P (SizeRequests, ConstraintKeepsTheEditorSize)
{
    HostedView view (*plugin, bundle.host());
    ASSERT_TRUE (view.attachTo (*window));

    auto rect = GetParam().asked;
    ASSERT_EQ (view->checkSizeConstraint (&rect), kResultTrue);
    EXPECT_TRUE (hasEditorSize (rect, GetParam().left, GetParam().top));

    ASSERT_EQ (view->onSize (&rect), kResultTrue);
    ViewRect size;
    ASSERT_EQ (view->getSize (&size), kResultTrue);
    EXPECT_TRUE (hasEditorSize (size));
    EXPECT_TRUE (drawnWithin (*window, paintTimeout));
}

INSTANTIATE_TEST_SUITE_P (View, SizeRequests,
                          testing::Values (SizeRequest {"Larger", {0, 0, 800, 600}, 0, 0},
                                           SizeRequest {"Smaller", {0, 0, 100, 50}, 0, 0},
                                           SizeRequest {"TheSameSize", {0, 0, editorWidth, editorHeight}, 0, 0},
                                           SizeRequest {"Elsewhere", {30, 40, 530, 440}, 30, 40}),
                          [] (const testing::TestParamInfo<SizeRequest>& p)
                          { return std::string (p.param.name); });

//==============================================================================
// The client allows one editor per instance at a time: the second view comes
// only after the first has been closed.
TEST_F (View, OpensAgainAfterClosing)
{
    for (int round = 0; round < 2; ++round)
    {
        SCOPED_TRACE (testing::Message() << "round " << round);
        HostedView view (*plugin, bundle.host());
        ASSERT_TRUE (view.attachTo (*window));
        EXPECT_EQ (plugin->controller().createView (ViewType::kEditor), nullptr);

        EXPECT_TRUE (drawnWithin (*window, paintTimeout));
        EXPECT_TRUE (view.close());
    }
}

// Both windows use the one look-and-feel of the process. Closing the first must
// leave it to the second: asked to draw itself anew, the second shows exactly
// what it showed before.
TEST_F (View, TwoInstancesOpenAtOnceAndOneClosing)
{
    PluginInstance other (bundle);
    ASSERT_TRUE (other.ready());
    X11Window otherWindow (editorWidth, editorHeight);
    ASSERT_TRUE (otherWindow.ready());

    HostedView first (*plugin, bundle.host());
    HostedView second (other, bundle.host());
    ASSERT_TRUE (first.attachTo (*window));
    ASSERT_TRUE (second.attachTo (otherWindow));
    ASSERT_TRUE (drawnWithin (*window, paintTimeout));
    ASSERT_TRUE (drawnWithin (otherWindow, paintTimeout));

    const auto picture = otherWindow.capture();
    EXPECT_EQ (window->capture(), picture) << "two new instances show different windows";

    ASSERT_TRUE (first.close());
    otherWindow.remap();

    EXPECT_TRUE (bundle.host().runUntil ([&]
                                         { return otherWindow.capture() == picture; },
                                         paintTimeout))
        << "the second window, drawn again, differs from what it showed before";
    EXPECT_TRUE (second.close());
}

//==============================================================================
// Hosts open the window whenever the user asks, while the audio thread keeps
// processing and its parameter changes go on to the window's controls.
TEST_F (View, OpensWhileTheComponentProcessesOnAnotherThread)
{
    const ProcessingSetup setup {48000.0, 256, SpeakerArr::kStereo};
    ASSERT_TRUE (plugin->startProcessing (setup));

    std::atomic<bool> stop {false};
    std::atomic<int> blocks {0}, failures {0};

    std::thread audioThread ([&]
                             {
        ProcessBlock block (2, setup.maxBlockSize, setup.sampleRate);
        std::int64_t position = 0;

        while (! stop.load())
        {
            auto& data = block.prepare (setup.maxBlockSize);

            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < setup.maxBlockSize; ++i)
                    block.input (ch)[i] = sineSample (440.0, setup.sampleRate, position + i, 0.5f);

            // A slow automation of the volume between -12 and 0 dB.
            const auto n = blocks.load();
            block.inputChanges().add (ids::volume, normalised::volume (-6.0 + 6.0 * std::sin (0.05 * n)));

            if (plugin->process (data) != kResultTrue || ! std::isfinite (block.output (0)[0]))
                ++failures;

            position += setup.maxBlockSize;
            ++blocks;
        } });

    const auto blocksBefore = blocks.load();
    int blocksWhileOpen = 0;

    {
        HostedView view (*plugin, bundle.host());
        EXPECT_TRUE (view.attachTo (*window));
        EXPECT_TRUE (drawnWithin (*window, paintTimeout));

        // Let the audio thread's parameter changes reach the open window.
        bundle.host().runUntil ([]
                                { return false; },
                                std::chrono::milliseconds (200));
        blocksWhileOpen = blocks.load() - blocksBefore;
        EXPECT_TRUE (view.close());
    }

    stop = true;
    audioThread.join();

    EXPECT_EQ (failures.load(), 0);
    EXPECT_GT (blocksWhileOpen, 0) << "nothing was processed while the view was open";
}
