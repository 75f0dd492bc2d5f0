#include "bench/SectionRuns.h"

#include "bench/BenchLinks.h"
#include "link/CommIO.h"

LinkCount g_linkCount;

int RealSendAndWait(const std::string& frameTemplate, std::string& reply) asm(
    "__real__Z11SendAndWaitRKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEERS4_");
int CountedSendAndWait(const std::string& frameTemplate, std::string& reply) asm(
    "__wrap__Z11SendAndWaitRKNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEERS4_");

int CountedSendAndWait(const std::string& frameTemplate, std::string& reply) {
    const double start = BenchVirtualMs();
    const int result = RealSendAndWait(frameTemplate, reply);
    g_linkCount.insideMs += BenchVirtualMs() - start;
    ++g_linkCount.transactions;
    if (IsLabelWriteFrame(frameTemplate)) ++g_linkCount.nameWrites;
    return result;
}
