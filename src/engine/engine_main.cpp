#include <iostream>
#include <memory>
#include <string>

#include "protocol.h"

// stenvarda-engine: one command a line on stdin, one answer a line on stdout.
int main() {
    std::ios::sync_with_stdio(false);
    const auto session = std::make_unique<Session>();
    init_session(*session);
    std::string line;
    while (std::getline(std::cin, line)) {
        if (!run_command(*session, line, std::cout)) {
            break;
        }
    }
    end_session(*session);
    return 0;
}
