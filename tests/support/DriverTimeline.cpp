/*
 * Rebuilds the order of a driver's steps by merging two records of one run. The journal gives the
 * order and the label texts; the data log gives the content of the lines. They are joined by
 * counting: the nth append-open of the log stands for its nth row.
 */
#include "DriverTimeline.h"

#include "Emulator.h"
#include "ModuleDriverSupport.h"
#include "ModulePictures.h"

namespace testing_support {

bool IsReportLine(const std::vector<std::string> &c) {
  // ReportLine reads up to column 12, so shorter RESULT rows are refused here.
  return IsStartLine(c) || (c.size() > 12 && c[0] == "RESULT");
}

std::string ReportLine(const std::vector<std::string> &c) {
  if (IsStartLine(c)) return "start " + c[1] + " " + c[4] + " @" + c[3];
  std::string text = c[12] + " " + c[4] + " @" + c[3] + " " + c[6] + " " + c[8];
  // From column 13 the fields run as name and value pairs; the first other name ends the messages.
  for (size_t i = 13; i + 1 < c.size() && c[i] == "Unit_String"; i += 2) text += " | " + c[i + 1];
  return text;
}

std::vector<std::string> DriverTimeline(const char *logName, i32 id) {
  const std::vector<std::vector<std::string>> rows = DataLogRows(logName);
  const ModulePictureRecord &record = g->modulePictures[id];
  std::vector<std::string> steps;
  // Every line of the log is one write, and every write opens the log to append.
  size_t written = 0;
  for (const emu::Json &e : emu::JournalEvents()) {
    const std::string kind = e.value("event", "");
    if (kind == "file-open" && e.value("path", "") == logName && e.value("mode", "") == "a+") {
      if (written < rows.size() && IsReportLine(rows[written]))
        steps.push_back("line " + ReportLine(rows[written]));
      // Counts rows that are not reported too, or later lines would be matched to the wrong open.
      ++written;
      continue;
    }
    if (kind != "gui.text") continue;
    const Control control = e.value("control", Control(0));
    const std::string text = e.value("text", "");
    if (control == g->statusText)
      steps.push_back("status " + text);
    else if (record.verdictLabel && control == record.verdictLabel)
      steps.push_back("verdict " + text);
    else if (record.verdictDetailLabel && control == record.verdictDetailLabel)
      steps.push_back("detail " + text);
  }
  return steps;
}

}  // namespace testing_support
