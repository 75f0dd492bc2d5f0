#pragma once
// The section benches' count of SendAndWait, taken through the linker (--wrap):
// the time inside it by the benches' process clock (virtual on the simulated
// line) and the transactions. Included by one file of a bench linked with
// "-Wl,--wrap=" and SendAndWait's mangled name.

#include <string>

#include "bench/BenchLinks.h"

struct LinkCount {
    double insideMs = 0;
    int transactions = 0;
};
inline LinkCount g_count;

int RealSendAndWait(const std::string& frameTemplate, std::string& reply) asm(
    "__real__Z11SendAndWaitRKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEERS4_");
int CountedSendAndWait(const std::string& frameTemplate, std::string& reply) asm(
    "__wrap__Z11SendAndWaitRKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEERS4_");

int CountedSendAndWait(const std::string& frameTemplate, std::string& reply) {
    const double start = BenchVirtualMs();
    const int result = RealSendAndWait(frameTemplate, reply);
    g_count.insideMs += BenchVirtualMs() - start;
    ++g_count.transactions;
    return result;
}
