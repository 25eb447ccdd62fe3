// The view and printer cases on the host model, on the three adapters: where
// each command leaves the view, the highlighted row, and the printer stream
// when writes fail or come out short.
#include <gtest/gtest.h>

#include <vector>

#include "docformat.h"
#include "host_session.h"
#include "view_cases.h"

namespace {

using view_cases::Case;

void expect_cases(const std::vector<Case>& cases) {
  for (Case c : cases) {
    for (session::Adapter adapter : {session::Adapter::ega_colour, session::Adapter::cga,
                                     session::Adapter::hercules}) {
      c.run.adapter = adapter;
      SCOPED_TRACE(c.name + " [adapter " + std::to_string(int(adapter)) + "]");
      const session::Result result =
          host_session::run_on_host(c.run, docformat::document_image(c.run.day, *c.records));
      EXPECT_EQ(view_cases::check(c, result), "");
    }
  }
}

TEST(ViewCases, EveryMoveStartsFromThePageOnScreen) { expect_cases(view_cases::paging_cases()); }

TEST(ViewCases, ARepeatKeepsItsWrapAcrossOtherKeys) { expect_cases(view_cases::repeat_cases()); }

TEST(ViewCases, AFailedSearchLeavesTheView) { expect_cases(view_cases::failed_search_cases()); }

TEST(ViewCases, PagesAndMatchesFarIntoLongDocuments) { expect_cases(view_cases::page_cases()); }

TEST(ViewCases, EveryPrinterWriteIsChecked) { expect_cases(view_cases::printer_cases()); }

}  // namespace
