#include "host/walk/Walker.h"

#include <numeric>

namespace tavwalk {
namespace {

struct Operation {
    std::string_view name;
    /// How often it is drawn, against the sum of all.
    uint32_t weight;
    void (Walker::*run)(Random&);
};

constexpr Operation kOperations[] = {
    {"count instances", 3, &Walker::CountInstances},
    {"list instances", 4, &Walker::ListInstances},
    {"create an instance", 8, &Walker::CreateInstance},
    {"delete an instance", 4, &Walker::DeleteInstance},
    {"check an instance", 2, &Walker::CheckInstance},
    {"get a key", 6, &Walker::GetKey},
    {"resolve a key", 8, &Walker::ResolveKey},
    {"read values", 10, &Walker::GetValues},
    {"write values", 10, &Walker::SetValues},
    {"write an id", 8, &Walker::SetId},
    {"count values", 3, &Walker::CountValues},
    {"read references", 4, &Walker::GetReferences},
    {"write references", 5, &Walker::SetReferences},
    {"set a channel's length", 2, &Walker::SetChannelLength},
    {"insert in a channel", 2, &Walker::InsertInChannel},
    {"delete in a channel", 2, &Walker::DeleteInChannel},
    {"save", 3, &Walker::Save},
    {"save as another format", 3, &Walker::SaveAs},
    {"hand the model over", 2, &Walker::HandOver},
};

constexpr uint32_t kTotalWeight =
    std::accumulate(std::begin(kOperations), std::end(kOperations), 0u,
                    [](uint32_t sum, const Operation& each) { return sum + each.weight; });

const Operation& Draw(Random& random)
{
    uint64_t roll = random.Below(kTotalWeight);
    for (const Operation& operation : kOperations) {
        if (roll < operation.weight)
            return operation;
        roll -= operation.weight;
    }
    return kOperations[0];
}

} // namespace

void Walker::Step(uint32_t number, uint64_t seed)
{
    step_ = number;
    transcript_.SetStep(number);
    // Each step draws from its own sequence, so that a step that meets other answers leaves the later ones alone.
    Random random(seed);
    const Operation& operation = Draw(random);
    transcript_.Note(std::string("== ") + std::string(operation.name));
    const std::string stopped = std::string(operation.name) + " stopped";
    try {
        (this->*operation.run)(random);
    } catch (const ToIntMsgKx& status) {
        transcript_.Call(stopped, status);
    } catch (cErrCodeKx code) {
        transcript_.Call(stopped, ToIntMsgKx(code));
    } catch (const std::exception& error) {
        transcript_.Note(stopped + ": " + error.what());
    }
}

int RunWalk(const Plugin& plugin, WideView file, std::span<const StringBase> options, uint64_t seed, uint32_t steps,
            const Output& out)
{
    Walker walker(plugin, file, options, out);
    if (walker.Load()) {
        Random random(seed);
        for (uint32_t step = 1; step <= steps; ++step)
            walker.Step(step, random.Next());
        walker.DumpStore();
    }
    return 0;
}

} // namespace tavwalk
