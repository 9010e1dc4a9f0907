#include <gtest/gtest.h>

#include <future>
#include <stdexcept>
#include <string>

#include "ReadAhead.h"

namespace jv {
namespace {

using Words = ReadAhead<std::string>;

TEST(ReadAheadTest, ItsResultIsTakenOnceAfterItsWorkHasEnded) {
    std::promise<void> go;
    std::shared_future<void> started = go.get_future().share();
    Words ahead([started] {
        started.wait();
        return std::string("read");
    });
    EXPECT_TRUE(Words::Pending());
    go.set_value();
    EXPECT_EQ(Words::Take(), "read");
    EXPECT_FALSE(Words::Pending());
    EXPECT_EQ(Words::Take(), std::nullopt);
}

TEST(ReadAheadTest, NoneUnderWayOrOneWhoseWorkFailedGivesNothing) {
    EXPECT_EQ(Words::Take(), std::nullopt);
    {
        Words failing([]() -> std::string { throw std::runtime_error("unreadable"); });
        EXPECT_EQ(Words::Take(), std::nullopt);
    }
    // One that was never taken is waited for when it goes, and leaves no trace.
    {
        Words untaken([] { return std::string("unused"); });
    }
    EXPECT_FALSE(Words::Pending());
    EXPECT_EQ(Words::Take(), std::nullopt);
}

}  // namespace
}  // namespace jv
