#pragma once
// The reader's refusals: one sentence that names the file and says what is wrong.
#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <string>

#include "platform/cooler/error.h"

// Runs `read`, which must fail with `Expected` naming `file` and saying `words`, in one sentence.
template <class Expected = cooler::Error>
void expect_refusal(const std::string& file, const std::string& words, const std::function<void()>& read) {
    try {
        read();
        ADD_FAILURE() << "read without error";
    } catch (const Expected& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find(file), std::string::npos) << message;
        EXPECT_NE(message.find(words), std::string::npos) << message;
        EXPECT_EQ(message.back(), '.') << message;
    } catch (const std::exception& error) {
        ADD_FAILURE() << "wrong kind of error: " << error.what();
    }
}
