// SPDX-License-Identifier: MIT
#pragma once
// The processor this benchmark process may use, as its cgroup's CPU quota sets it.

namespace velkaro::bench {

// The quota over its period, in cores (0.25 for a quarter of one core): cgroup v2
// "cpu.max" or v1 "cpu.cfs_quota_us" / "cpu.cfs_period_us" of the process's own group.
// 1 when no quota is set or none can be read.
double processorQuota();

}  // namespace velkaro::bench
