/*
 * Reads a parsing data file byte for byte; one that cannot be opened gives an empty string.
 */
#include "TdfTestSupport.h"

#include <fstream>
#include <sstream>

namespace tdf_test {

std::string ReadData(const std::string &name) {
  std::ifstream in(std::string(VEK_SOURCE_DIR) + "/tests/common/parsing/data/" + name,
                   std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace tdf_test
