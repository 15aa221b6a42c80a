// The steps a module driver took, in the order the host saw them: the texts
// it set on the status text and on its picture's two labels, and the start
// and RESULT lines it wrote, read from the journal and the data log.
#pragma once

#include <string>
#include <vector>

#include "ToolState.h"

namespace testing_support {

// A start line or a RESULT line.
bool IsReportLine(const std::vector<std::string> &c);

// A start line as "start <package> <test key> @<location>"; a RESULT line as
// "<test name> <test key> @<location> <verdict> <code>", then " | <message>"
// and " | <detail>" when it has them. The log writes a code without its
// two-character prefix.
std::string ReportLine(const std::vector<std::string> &c);

// Since the machine booted: "status <text>", "verdict <text>" and "detail
// <text>" for each text set on the status text and on picture id's verdict
// and detail labels, and "line <ReportLine>" for each start or RESULT line
// of the data log logName, where its write opened the log. Other lines of
// the log are left out.
std::vector<std::string> DriverTimeline(const char *logName, i32 id);

}  // namespace testing_support
