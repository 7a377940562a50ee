#pragma once
// How long a test waits for something that takes ms in a plain build.
// VELORIN_TEST_TIME_FACTOR stretches every such wait for a slower build, as
// the sanitizers make one.
int TestWait(int ms);
