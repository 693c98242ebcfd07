#include "processor.h"

#include <gtest/gtest.h>

TEST (Processor, NameIsVanTore)
{
    vantore::Processor processor;
    EXPECT_EQ (processor.getName(), "VanTore");
}
