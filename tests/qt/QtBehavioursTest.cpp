// SPDX-License-Identifier: MIT
// The behaviours every display must give a window, against the Qt display,
// with a user that works the real widgets.
#include <Display.h>
#include <WindowBehaviours.h>

#include "QtTestSupport.h"

namespace jv::test {
namespace {

class QtSession : public DisplaySession {
public:
    QtSession() : m_user(testDisplay()) { jv::setDisplay(&testDisplay()); }
    ~QtSession() override { jv::setDisplay(nullptr); }

    jv::testing::User& User() override { return m_user; }
    std::optional<jv::ViewState> Shown(BWindow* window, BView* view) override {
        return testDisplay().Shown(window, view);
    }

private:
    qt::QtUser m_user;
};

}  // namespace

INSTANTIATE_TEST_SUITE_P(Qt, WindowBehaviourTest,
                         ::testing::Values(DisplayParam{
                             "Qt", [] { return std::unique_ptr<DisplaySession>(new QtSession); }}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace jv::test
