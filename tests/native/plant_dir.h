// The plant example's project files written into a test's directory, with
// paths for vorn on this machine (as examples/make-plant.sh writes them).
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "plant_project.h"

inline testing::AssertionResult PlantWritten(const std::string& dir) {
    std::string error;
    if (vs_example::WritePlant(EXAMPLES_DIR "/plant", dir, vs_example::PrefixFor(dir, false),
                               error) == 0)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << error;
}
