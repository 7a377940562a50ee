"""How long a script waits for something that takes seconds in a plain build;
VELORIN_TEST_TIME_FACTOR stretches it, as for the tests' own waits."""
import os


def wait_seconds(seconds):
    try:
        factor = float(os.environ.get("VELORIN_TEST_TIME_FACTOR", "1"))
    except ValueError:
        factor = 1.0
    return seconds * max(factor, 1.0)
