// The driver that lets the ordinary (gcc, ASan + UBSan) build run a fuzz target without libFuzzer:
// every file of the given folders once, then a fixed, seeded sequence of byte-level mutations of
// them (flips, inserts, deletes, splices, interesting numbers), so the test run keeps every target
// building and passing its corpus and the shapes of input that once broke a loader. It is not
// coverage guided; the fuzz preset is what searches for new findings.
//
//     SaveDecodeFuzz --mutations 3000 --max-seconds 5 fuzz/corpus/SaveDecodeFuzz
//
// Exit 0 when every input ran; a finding aborts through the sanitizers as under libFuzzer, and
// the input is named (the file, or the mutation's number and the file it started from).
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);
// From the sanitizer runtime when there is one.
extern "C" __attribute__((weak)) void __sanitizer_set_death_callback(void (*callback)());

namespace {

// What runs now, for the sanitizers' last words.
std::string currentInput;
void NameTheInput() { std::fprintf(stderr, "corpus: the failing input: %s\n", currentInput.c_str()); }

using Bytes = std::vector<std::uint8_t>;

// A mutated input stays small: loaders are capped far below this anyway.
constexpr std::size_t MaxInputBytes = 1 << 20;

bool ReadFile(const std::filesystem::path& path, Bytes& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

void Run(const Bytes& input) { LLVMFuzzerTestOneInput(input.data(), input.size()); }

void Mutate(Bytes& data, const std::vector<Bytes>& seeds, std::mt19937_64& rng) {
    auto pick = [&](std::size_t bound) { return bound == 0 ? 0 : static_cast<std::size_t>(rng() % bound); };
    static constexpr std::string_view Interesting[] = {"0", "-1", "2147483647", "-2147483648", "4294967296",
                                                       "1e309", "nan", "null", "\"\"", "[]", "{}", "9999-12-31"};
    const int steps = 1 + static_cast<int>(pick(4));
    for (int s = 0; s < steps; ++s) {
        switch (pick(6)) {
            case 0:  // flip a bit
                if (!data.empty()) data[pick(data.size())] ^= static_cast<std::uint8_t>(1u << pick(8));
                break;
            case 1:  // insert a random byte
                data.insert(data.begin() + static_cast<std::ptrdiff_t>(pick(data.size() + 1)), static_cast<std::uint8_t>(rng()));
                break;
            case 2: {  // delete a run
                if (data.empty()) break;
                const std::size_t at = pick(data.size());
                const std::size_t n = std::min(data.size() - at, 1 + pick(16));
                data.erase(data.begin() + static_cast<std::ptrdiff_t>(at), data.begin() + static_cast<std::ptrdiff_t>(at + n));
                break;
            }
            case 3: {  // splice in a piece of another seed
                const Bytes& other = seeds[pick(seeds.size())];
                if (other.empty()) break;
                const std::size_t from = pick(other.size());
                const std::size_t n = std::min(other.size() - from, 1 + pick(64));
                data.insert(data.begin() + static_cast<std::ptrdiff_t>(pick(data.size() + 1)), other.begin() + static_cast<std::ptrdiff_t>(from),
                            other.begin() + static_cast<std::ptrdiff_t>(from + n));
                break;
            }
            case 4: {  // overwrite with an interesting number or literal
                const std::string_view word = Interesting[pick(std::size(Interesting))];
                const std::size_t at = pick(data.size() + 1);
                data.insert(data.begin() + static_cast<std::ptrdiff_t>(at), word.begin(), word.end());
                break;
            }
            default:  // truncate
                if (!data.empty()) data.resize(pick(data.size()));
                break;
        }
    }
    if (data.size() > MaxInputBytes) data.resize(MaxInputBytes);
}

}  // namespace

int main(int argc, char** argv) {
    long mutations = 0;
    double maxSeconds = 0.0;
    std::vector<std::filesystem::path> folders;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--mutations" && i + 1 < argc) {
            mutations = std::strtol(argv[++i], nullptr, 10);
        } else if (arg == "--max-seconds" && i + 1 < argc) {
            maxSeconds = std::strtod(argv[++i], nullptr);
        } else {
            folders.emplace_back(arg);
        }
    }
    if (LLVMFuzzerInitialize != nullptr) LLVMFuzzerInitialize(&argc, &argv);
    if (__sanitizer_set_death_callback != nullptr) __sanitizer_set_death_callback(NameTheInput);

    std::vector<std::filesystem::path> files;
    for (const auto& folder : folders) {
        std::error_code error;
        if (std::filesystem::is_regular_file(folder, error)) {
            files.push_back(folder);
            continue;
        }
        if (!std::filesystem::is_directory(folder, error)) {
            std::fprintf(stderr, "corpus: %s is no file or folder\n", folder.string().c_str());
            return 2;
        }
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
            if (entry.is_regular_file()) files.push_back(entry.path());
        }
    }
    std::sort(files.begin(), files.end());  // the same order, so the same mutations, on every machine

    std::vector<Bytes> seeds;
    for (const auto& file : files) {
        Bytes bytes;
        if (!ReadFile(file, bytes)) {
            std::fprintf(stderr, "corpus: cannot read %s\n", file.string().c_str());
            return 2;
        }
        currentInput = file.string();
        Run(bytes);
        seeds.push_back(std::move(bytes));
    }
    if (seeds.empty()) seeds.emplace_back();

    std::mt19937_64 rng(20270102);
    const auto start = std::chrono::steady_clock::now();
    long ran = 0;
    for (; ran < mutations; ++ran) {
        if (maxSeconds > 0.0 && std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() > maxSeconds) break;
        const std::size_t seedIndex = static_cast<std::size_t>(rng() % seeds.size());
        Bytes input = seeds[seedIndex];
        Mutate(input, seeds, rng);
        currentInput = "mutation " + std::to_string(ran) + " of " + (files.empty() ? std::string("an empty input") : files[seedIndex].string());
        Run(input);
    }
    std::printf("corpus: %zu files and %ld mutations ran, nothing found\n", files.size(), ran);
    return 0;
}
