#include <fstream>
#include <string>

#include <benchmark/benchmark.h>

#include "record/history.h"
#include "record/record_file.h"
#include "record/record_reader.h"
#include "scratch_dir.h"

namespace {

// The longest record read: white shuttles e7-e9-e7 and brown d11-d10-d11, nothing taken.
std::string longest_record() {
    std::string text = "[Event \"Stenvarda, against the computer\"]\n[Date \"2026.12.17\"]\n"
                       "[Time \"10:00:00\"]\n[White \"player\"]\n[Brown \"computer, strength "
                       "3\"]\n[Result \"*\"]\n\n";
    for (int round = 0; round < HISTORY_PLIES_MAX / 2; ++round) {
        text += std::to_string(round + 1) +
                (round % 2 == 0 ? ". e7-e9 d11-d10\n" : ". e9-e7 d10-d11\n");
    }
    return text + "*\n";
}

// Every game started writes a record: a player's years of them.
constexpr int RECORDS = 20000;

// The worst games/ there is: many entries, all named as records, and the newest, which are
// opened, all of the longest length and of the other kind, so every one is replayed and none is
// taken. Returns the name of one of them.
std::string fill_games() {
    const std::string longest = longest_record();
    std::filesystem::create_directory(RECORDS_DIR);
    char name[64];
    for (int entry = 0; entry < RECORDS; ++entry) {
        std::snprintf(name, sizeof name, "%s/2026-12-17_%02d-%02d-%02d.txt", RECORDS_DIR,
                      entry / 3600, entry / 60 % 60, entry % 60);
        std::ofstream(name) << (entry >= RECORDS - RECORD_FILES_MAX ? longest : "");
    }
    return name;
}

void BM_FindUnfinishedWorstDirectory(benchmark::State &state) {
    static ScratchDir scratch;
    static const std::string newest = fill_games();
    if (read_record(newest.c_str()) != nullptr || history_length != HISTORY_PLIES_MAX) {
        state.SkipWithError("the longest record does not read back");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(find_unfinished(RECORD_TWO_PLAYERS));
    }
}
BENCHMARK(BM_FindUnfinishedWorstDirectory)->Unit(benchmark::kMillisecond);

// A record of 200 moves, the shuttles above cut short.
std::string record_of_200_moves() {
    const std::string longest = longest_record();
    const size_t moves_end = longest.find("\n101. ");
    return longest.substr(0, moves_end + 1) + "*\n";
}

// The list of saved games reads and checks every one of them.
void BM_ListThousandGamesOf200Moves(benchmark::State &state) {
    static ScratchDir scratch;
    static const int made = [] {
        const std::string text = record_of_200_moves();
        std::filesystem::create_directory(RECORDS_DIR);
        char name[64];
        for (int entry = 0; entry < 1000; ++entry) {
            std::snprintf(name, sizeof name, "%s/2026-12-17_%02d-%02d-%02d.txt", RECORDS_DIR,
                          entry / 3600, entry / 60 % 60, entry % 60);
            std::ofstream(name) << text;
        }
        return 1000;
    }();
    const std::vector<RecordListing> first = list_records();
    if (static_cast<int>(first.size()) != made || first.front().why != nullptr ||
        first.front().moves != 200) {
        state.SkipWithError("the 200-move records do not list as such");
        return;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(list_records());
    }
}
BENCHMARK(BM_ListThousandGamesOf200Moves)->Unit(benchmark::kMillisecond);

} // namespace
