#pragma once

#include "step/RecordReader.h"
#include "step/Scanner.h"
#include "step/SchemaReader.h"
#include "util/parse/ParserStacks.h"

namespace Kestrix::step {

/// All that the parser works on during one read. The arguments must outlive it.
struct StepReadState {
    StepReadState(ToStructureKx& store, std::string_view text, ov::util::parse::ParseLog& readLog)
        : log(readLog), scanner(text, log), records(store, log), schema(store, log)
    {}

    ov::util::parse::ParseLog& log;
    StepExpressScanner scanner;
    RecordReader records;
    SchemaReader schema;
    ov::util::parse::ParserStacks stacks;
};

} // namespace Kestrix::step
