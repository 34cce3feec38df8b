// The rows of the outcome matrix of the version mappers: what a call of a procedure, handed in
// with its newest stub, becomes at each server version. A procedure at a version that no row
// covers takes the default: it reaches the server with its stub of that version, or, where the
// procedure has none, goes out unchanged with its oldest stub (the server refuses it). A row
// covers the server versions from..to of one procedure: refused locally with a message, or sent
// with another stub than the default. Each step's rows are in a file of their own,
// mapper_outcomes_<steps>.inc, which the matrix test includes.
#ifndef ZQ_TESTS_VERSIONS_MAPPER_OUTCOMES_H
#define ZQ_TESTS_VERSIONS_MAPPER_OUTCOMES_H

namespace mapmatrix {

struct Outcome {
    const char *procedure;  // the stub name without its version
    unsigned from, to;      // the server versions the row covers
    int message;            // non-zero: refused with this message before the RPC
    const char *stub;       // else the stub the call goes out with
};

// Refused with 288 at the server versions from..to.
constexpr Outcome Missing(const char *procedure, unsigned from, unsigned to) {
    return Outcome{procedure, from, to, 288, nullptr};
}

}  // namespace mapmatrix

#endif
