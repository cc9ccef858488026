// The double-click rule.
#include "click_counter.h"

#include <cstdlib>

int ClickCounter::Press(MouseButton button, paint::Point point, std::uint32_t time) {
    // Unsigned subtraction keeps the rule right across a clock's wrap-around.
    const bool continues = count_ == 1 && button == button_ && time - time_ <= DOUBLE_CLICK_MS &&
                           std::abs(point.x - point_.x) <= distance_ &&
                           std::abs(point.y - point_.y) <= distance_;
    count_ = continues ? 2 : 1;
    button_ = button;
    point_ = point;
    time_ = time;
    return count_;
}
