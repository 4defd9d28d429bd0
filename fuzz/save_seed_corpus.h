#pragma once
#include <filesystem>

namespace dh {

// Writes the fuzzer's seed files into `dir`: well-formed save files of every role, single records
// of every class, and a few broken files. Returns the number of files written.
int WriteSeedCorpus(const std::filesystem::path& dir);

}  // namespace dh
