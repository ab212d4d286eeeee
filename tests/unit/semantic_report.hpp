// Test helpers for actions that report semantic errors.
#ifndef TARSK_TESTS_SEMANTIC_REPORT_HPP
#define TARSK_TESTS_SEMANTIC_REPORT_HPP

#include "state/semantic_error.hpp"

#include <gtest/gtest.h>

#include <string>

// Runs f, expecting the semantic error with the message; yields what went to
// standard error.
template <class F>
std::string expectReport(F f, std::string const& message)
{
    testing::internal::CaptureStderr();
    try {
        f();
        std::string out = testing::internal::GetCapturedStderr();
        ADD_FAILURE() << "no semantic error; stderr: " << out;
        return out;
    } catch (tarsk::semantic_error const& e) {
        std::string out = testing::internal::GetCapturedStderr();
        EXPECT_EQ(message, e.descriptor);
        return out;
    }
}

// Runs f, expecting no semantic error; yields what went to standard error.
template <class F>
std::string expectSilence(F f)
{
    testing::internal::CaptureStderr();
    try {
        f();
    } catch (tarsk::semantic_error const& e) {
        std::string out = testing::internal::GetCapturedStderr();
        ADD_FAILURE() << "unexpected semantic error " << e.descriptor << "; stderr: " << out;
        return out;
    }
    return testing::internal::GetCapturedStderr();
}

// Runs f, expecting neither a semantic error nor any output.
template <class F>
void expectNoOutput(F f)
{
    EXPECT_EQ("", expectSilence(f));
}

#endif
