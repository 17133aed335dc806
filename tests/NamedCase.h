// Table-driven tests: each row is a struct whose first member is `const char* name`.
// Rows print by that name in failure messages and test names, never as raw bytes:
//
//   namespace { using named_case::PrintTo; struct Row { const char* name; int x; }; }
//   INSTANTIATE_TEST_SUITE_P(Rules, Table, testing::Values(Row{"Zero", 0}), CaseName());
#pragma once

#include <gtest/gtest.h>

#include <concepts>
#include <ostream>
#include <string>

namespace named_case {

template <class Case>
concept Named = requires(const Case& c) {
    { c.name } -> std::convertible_to<const char*>;
};

// Found by argument-dependent lookup once a test file says `using named_case::PrintTo;`
// in the namespace of its rows.
template <Named Case> void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

} // namespace named_case

// The test-name generator: the row's name.
struct CaseName {
    template <class Case> std::string operator()(const testing::TestParamInfo<Case>& info) const {
        return info.param.name;
    }
};
