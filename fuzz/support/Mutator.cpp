// A changed byte nearly always ends a load at the syntax check. Changing whole words and lines reaches what lies behind
// it: types that disagree, names declared twice, cycles, counts out of range.

#include <algorithm>
#include <fstream>
#include <random>
#include <string>
#include <vector>

// Provided by libFuzzer. It changes `data` in place, may grow it up to `maxSize`, and returns the
// new size.
extern "C" size_t LLVMFuzzerMutate(char* data, size_t size, size_t maxSize);

namespace {

// Includes signs and the point, so that "-1.5" is one word.
constexpr std::string_view kWordCharacters = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-+.";
// Many of these lie at the limits of integer types: 4294967295 is the largest 32-bit unsigned
// value, and 4294967296 is one more. The empty entry removes the number.
constexpr std::string_view kNumbers[] = {"0",
                                         "1",
                                         "2",
                                         "3",
                                         "-1",
                                         "255",
                                         "65536",
                                         "1000000000",
                                         "2147483647",
                                         "-2147483648",
                                         "4294967295",
                                         "4294967296",
                                         "9223372036854775807",
                                         "-9223372036854775808",
                                         "18446744073709551616",
                                         "1.5",
                                         "1.E308",
                                         "-1.E999",
                                         "NaN",
                                         ""};

/// The plain words of the dictionary that libFuzzer was given.
std::vector<std::string> dictionary;

// Works on its own copy of the input, and the seed alone decides the random choices, so a run can
// be repeated. The steps pick views into `text_` and hand them to Replace, after which those views
// are no longer valid.
class Mutator {
public:
    Mutator(std::string_view text, unsigned seed) : text_(text), random_(seed) {}

    bool OneIn(size_t count) { return Below(count) == 0; }

    const std::string& Mutate()
    {
        // A step that is listed twice is twice as likely: 2 in 8 for borrowing a word, 1 in 8 for
        // dropping a line.
        static constexpr void (Mutator::*kSteps[])() = {
            &Mutator::BorrowWord,   &Mutator::BorrowWord, &Mutator::LookUpWord, &Mutator::LookUpWord,
            &Mutator::ChangeNumber, &Mutator::GarbleWord, &Mutator::DropLine,   &Mutator::CopyLine};
        // At least one step runs, and each is followed by another with a chance of one half, which
        // makes two on average.
        do
            (this->*Any(kSteps))();
        while (OneIn(2));
        return text_;
    }

private:
    // Returns 0 for a count of 0, as with an empty text, where the modulo would divide by zero.
    size_t Below(size_t count) { return count ? random_() % count : 0; }

    template <class List>
    auto Any(const List& list) -> decltype(list[0])
    {
        return list[Below(std::size(list))];
    }

    /// The next run of word characters after a random place that starts with one of `first`, and is no XML tag.
    std::string_view AnyWord(std::string_view first = kWordCharacters)
    {
        const std::string_view text = text_;
        // First leaves the word that the random place falls in, so no half word is returned. In
        // "id 12 ab", place 1 moves on to the space at 2 and finds "12". A rejected word makes its
        // end the next place.
        for (size_t end = Below(text.size());;) {
            const size_t start = text.find_first_of(kWordCharacters, text.find_first_not_of(kWordCharacters, end));
            // The empty view points at the end of the text rather than nowhere, because Replace
            // computes an offset from it.
            if (start == text.npos)
                return text.substr(text.size());
            end = text.find_first_not_of(kWordCharacters, start);
            const std::string_view before = text.substr(0, start);
            if (!before.ends_with('<') && !before.ends_with("</") && first.find(text[start]) != first.npos)
                return text.substr(start, end - start);
        }
    }

    std::string_view AnyLine()
    {
        // When no newline precedes the place, npos + 1 wraps to 0, the start of the text. The line
        // includes its newline; a last line without one comes back empty, by the same wrap, and is
        // then neither dropped nor copied.
        const std::string_view rest = std::string_view(text_).substr(text_.rfind('\n', Below(text_.size())) + 1);
        return rest.substr(0, rest.find('\n') + 1);
    }

    // `part` must be a view into `text_`. `by` may be one too, since std::string::replace allows a
    // source inside the string itself.
    void Replace(std::string_view part, std::string_view by)
    {
        text_.replace(part.data() - text_.data(), part.size(), by);
    }

    void BorrowWord() { Replace(AnyWord(), AnyWord()); }
    void ChangeNumber() { Replace(AnyWord("-0123456789"), Any(kNumbers)); }
    void DropLine() { Replace(AnyLine(), {}); }

    void LookUpWord()
    {
        // Without a dictionary there is nothing to pick, and Any would index an empty list.
        if (!dictionary.empty())
            Replace(AnyWord(), Any(dictionary));
    }

    void GarbleWord()
    {
        constexpr size_t kRoom = 300;
        const std::string_view word = AnyWord();
        // The spaces are room for the word to grow in. For "abc" the buffer has 303 characters, of
        // which the first 3 are passed as input, and resize cuts it to the length returned. If the
        // word is empty, one space serves as input.
        std::string garbled = std::string(word) + std::string(kRoom, ' ');
        garbled.resize(LLVMFuzzerMutate(garbled.data(), std::max<size_t>(word.size(), 1), garbled.size()));
        Replace(word, garbled);
    }

    void CopyLine()
    {
        const std::string_view line = AnyLine();
        // The empty view at the start of a line turns Replace into an insertion. Half the time the
        // copy lands right before its original, otherwise before another random line.
        Replace((OneIn(2) ? line : AnyLine()).substr(0, 0), line);
    }

    std::string text_;
    std::minstd_rand random_;
};

void ReadDictionary(const char* path)
{
    std::ifstream file(path);
    // Accepts a line that is just a quoted word: in "id" with its quotes, the first other
    // character after position 1 is at 3, the last place, and `id` is stored. Entries with a name
    // in front, escapes or spaces are skipped. A file that can't be opened adds nothing.
    for (std::string line; std::getline(file, line);)
        if (line.size() > 2 && line[0] == '"' && line.find_first_not_of(kWordCharacters, 1) == line.size() - 1)
            dictionary.push_back(line.substr(1, line.size() - 2));
}

} // namespace

// libFuzzer looks for these two by name.
#pragma GCC visibility push(default)

extern "C" int LLVMFuzzerInitialize(const int* count, char*** arguments)
{
    constexpr std::string_view kOption = "-dict=";
    // Starts at 1 to pass over the program's name. The rest of the argument after the option still
    // ends in a null character, so its data() serves as a path.
    for (int index = 1; index < *count; ++index)
        if (const std::string_view argument = (*arguments)[index]; argument.starts_with(kOption))
            ReadDictionary(argument.substr(kOption.size()).data());
    return 0;
}

extern "C" size_t LLVMFuzzerCustomMutator(char* data, size_t size, size_t maxSize, unsigned seed)
{
    Mutator mutator({data, size}, seed);
    // One call in three keeps libFuzzer's own byte changes. Otherwise copy cuts the result to
    // `maxSize` and returns the number of bytes written; `data` can be overwritten because the
    // Mutator holds its own text.
    return mutator.OneIn(3) ? LLVMFuzzerMutate(data, size, maxSize) : mutator.Mutate().copy(data, maxSize);
}

#pragma GCC visibility pop
