// The deadline that ends a run whose graph the system's parts keep waiting:
// it ends the process with its exit code once its time has passed without a
// renewal, after its own last words, and never while it is renewed or after
// it was let go.
#include "deadline.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

using xtrahost::Deadline;

void SayExpired() { fputs("deadline expired\n", stderr); }

TEST(DeadlineDeathTest, EndsTheProcessWithItsCodeOnceTheTimeIsUp) {
  EXPECT_EXIT(
      {
        Deadline deadline(200, SayExpired, 7);
        Sleep(20000);  // a call that does not come back
      },
      testing::ExitedWithCode(7), "deadline expired");
}

TEST(DeadlineDeathTest, RenewalsKeepItFromEndingAndAStalledRenewalEndsIt) {
  EXPECT_EXIT(
      {
        // A limit ten times the renewals' interval, which a loaded machine's
        // late wake-ups do not use up.
        Deadline deadline(1000, SayExpired, 9);
        for (int i = 0; i < 30; ++i) {  // 3 s of progress, well past the limit
          Sleep(100);
          deadline.Renew();
        }
        fputs("renewed to the end\n", stderr);
        Sleep(20000);
      },
      testing::ExitedWithCode(9), "renewed to the end\\sdeadline expired");
}

TEST(Deadline, LetGoInTimeItEndsNothing) {
  bool expired = false;
  {
    Deadline deadline(1000, [&expired] { expired = true; }, 1);
    Sleep(50);
  }
  Sleep(1500);  // past the limit
  EXPECT_FALSE(expired);
}

}  // namespace
