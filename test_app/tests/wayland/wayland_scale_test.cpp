// The dialog on an output of scale 2: laid out and drawn at 192 dpi into buffers of twice the
// window's size, as the twin at 192 dpi paints it, and used at that density.
#include "compositor_window.h"

namespace wayland_test {
namespace {

class WaylandScale2Test : public CompositorWindowTest {
protected:
    static void SetUpTestSuite() {
        scale = 2;
        CompositorWindowTest::SetUpTestSuite();
    }
};

TEST_F(WaylandScale2Test, DrawsAtTheOutputsDensityAndTakesItsClicks) {
    ExpectShowsTwin("scale-2-opened");
    ClickArrow(Arrow::Up);
    EXPECT_EQ(Echoed(1), std::vector<std::string>{"0.550"});
    ClickOn(IDC_USE_FORMAT);
    ExpectShowsTwin("scale-2-format-chosen");
}

}  // namespace
}  // namespace wayland_test
