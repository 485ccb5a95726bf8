"""What every test that plays a program on a desktop needs, whichever
desktop it is: waiting for a condition, and a program that is stopped when
the test ends."""
import subprocess
import time


def wait_until(condition, timeout=10.0, step=0.05, what="the condition"):
    end = time.monotonic() + timeout
    while True:
        result = condition()
        if result:
            return result
        if time.monotonic() > end:
            raise AssertionError(f"timed out waiting for {what}")
        time.sleep(step)


class Started:
    """A program this test started; asked to end, then killed if it will
    not, when the test is done with it."""

    process = None

    def stop(self):
        if self.process is not None and self.process.poll() is None:
            self.process.terminate()
            try:
                self.process.wait(10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.stop()
