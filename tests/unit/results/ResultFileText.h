#pragma once
/// Reading result files back in the tests: lines, and flux records by column name.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/NumberText.h"

namespace aquarond::test {

/// Lines of a file without their CR LF; the file must end with CR LF.
inline std::vector<std::string> LinesOf(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end = bytes.find("\r\n"); end != std::string::npos; end = bytes.find("\r\n", start)) {
    lines.push_back(bytes.substr(start, end - start));
    start = end + 2;
  }
  EXPECT_EQ(start, bytes.size()) << "the file ends with CR LF";
  return lines;
}

/// The records of a flux file of column width w whose records are one line each, as (column
/// name -> value) per time, read back field by field under the names of header block 2 (the
/// names without their padding).
inline std::vector<std::map<std::string, double>> ReadFluxRecords(const std::string& bytes, std::size_t w = 10) {
  const std::vector<std::string> lines = LinesOf(bytes);
  std::vector<std::map<std::string, double>> records;
  if (lines.size() < 7) {
    ADD_FAILURE() << "no complete header";
    return records;
  }
  std::vector<std::string> names;
  for (std::size_t at = w; at + w <= lines[4].size(); at += w) names.push_back(lines[4].substr(at + w - 10, 10));
  for (std::size_t i = 7; i < lines.size(); ++i) {
    std::map<std::string, double> record;
    for (std::size_t c = 0; c < names.size(); ++c) {
      std::string field = lines[i].substr(w + w * c, w);
      field.erase(0, field.find_first_not_of(' '));
      double value = 0.0;
      EXPECT_TRUE(ParseDouble(field, value)) << field;
      record[names[c]] = value;
    }
    records.push_back(record);
  }
  return records;
}

}  // namespace aquarond::test
