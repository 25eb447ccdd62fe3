// A day program opens on its first page and quits cleanly on Esc.
#include <gtest/gtest.h>

#include "fixtures.h"
#include "viewer_driver.h"

using host_session::ViewerDriver;

TEST(Smoke, DayOpensAndQuitsOnEsc) {
  ViewerDriver driver;
  driver.document(fixtures::day(23))
      .script({session::snapshot(), session::key(0x1B)});
  EXPECT_EQ(driver.run(), host::RunEnd::terminated);
  ASSERT_EQ(driver.snapshots().size(), 1u);
  const session::Snapshot& first = driver.snapshots()[0];
  EXPECT_EQ(first.row_text(4).substr(0, 19),
            std::string("         \0James   4", 19));
  EXPECT_EQ(driver.machine().return_code(), 0);
}
