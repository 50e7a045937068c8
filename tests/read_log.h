#pragma once

#include <fstream>
#include <string>
#include <vector>

#include "rules/log.h"

// The lines of loki.txt in the working directory; none when it does not exist.
inline std::vector<std::string> read_log() {
    std::vector<std::string> lines;
    std::ifstream file(LOG_FILE_NAME);
    for (std::string line; std::getline(file, line);) {
        lines.push_back(line);
    }
    return lines;
}
