// The generator's steps in the order they run. Each step lives in its own file and is listed
// once in Steps.cpp; the last step packs the staging folder into the archives.
#pragma once

namespace datagen {

class Generator;

struct Step
{
    const char* name;
    bool (*run)(Generator&);
};

// Steps in running order.
const Step* AllStepsBegin();
const Step* AllStepsEnd();

struct StepRange
{
    const Step* begin() const { return AllStepsBegin(); }
    const Step* end() const { return AllStepsEnd(); }
};
inline StepRange AllSteps() { return {}; }

} // namespace datagen
