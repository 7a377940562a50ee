"""Headless Chromium driven through the DevTools protocol, for page tests.

Usage: cdp_browser.py [STEPS.json]
With a file, runs its steps and ends. Without, one browser serves one list of
steps per line read from stdin, answering each with one line, until stdin
ends: a test pays the browser's start once, however many pages it walks.
Each list of steps runs in a fresh browser context (no cookie, cache or
storage of an earlier list), in order on one page:
  {"goto": URL}                    load URL and wait until it is complete
  {"eval": JS}                     evaluate JS, its value is the step's result
  {"submit": JS, "wait": TEXT}     evaluate JS (which sends a form), then wait
                                   for a complete page whose address holds TEXT
  {"screenshot": PATH}             save a PNG of the page
The answer is one JSON object: {"results": [...], "dialogs": [...]}, or
{"error": TEXT} when the list could not be run; a dialog the page opens is
recorded and dismissed. Only 127.0.0.1 is ever contacted.

A browser that does not answer in time, or whose connection breaks, is ended;
when that happened before the list sent a form, a new browser runs the list
again, once: a machine that other work loads may stall one browser, and a list
that has only read pages can be read again whole.
"""
import base64, json, os, shutil, subprocess, sys, tempfile, time, urllib.request
import websocket
from testtime import wait_seconds

# How long a plain build waits, on a machine that other work may load many
# times over (VELORIN_TEST_TIME_FACTOR stretches each): for chromium to open
# its port; for one call, which may be an evaluation that walks a whole site,
# seconds when the machine is idle; for a page to be complete.
START_SECONDS = 60
CALL_SECONDS = 120
PAGE_SECONDS = 60


class NoAnswer(Exception):
    """The browser did not answer in time, or its connection broke."""


def no_answer(error):
    return NoAnswer("%s: %s" % (type(error).__name__, error))


class Connection:
    def __init__(self, url):
        try:
            self.ws = websocket.create_connection(url, timeout=wait_seconds(CALL_SECONDS), suppress_origin=True)
        except (websocket.WebSocketException, OSError) as e:
            raise no_answer(e) from e
        self.next_id = 0
        self.dialogs = []
        self.sent_form = False

    def close(self):
        self.ws.close()

    def call(self, method, **params):
        try:
            return self.answer(method, params)
        except (websocket.WebSocketException, OSError) as e:
            raise no_answer(e) from e

    def answer(self, method, params):
        self.next_id += 1
        my_id = self.next_id
        self.ws.send(json.dumps({"id": my_id, "method": method, "params": params}))
        while True:
            msg = json.loads(self.ws.recv())
            if msg.get("method") == "Page.javascriptDialogOpening":
                self.dialogs.append(msg["params"].get("message", ""))
                self.ws.send(json.dumps({"id": 0, "method": "Page.handleJavaScriptDialog",
                                         "params": {"accept": False}}))
                continue
            if msg.get("id") == my_id:
                if "error" in msg:
                    raise RuntimeError(msg["error"])
                return msg.get("result", {})

    def evaluate(self, js):
        r = self.call("Runtime.evaluate", expression=js, returnByValue=True, awaitPromise=True)
        return r.get("result", {}).get("value")

    def wait_complete(self, text=""):
        deadline = time.time() + wait_seconds(PAGE_SECONDS)
        while time.time() < deadline:
            try:
                state = self.evaluate("[document.readyState, location.href]")
            except RuntimeError:
                state = None
            if state and state[0] == "complete" and text in state[1]:
                return True
            time.sleep(0.02)
        return False


def run_steps(page, steps):
    results = []
    for step in steps:
        if "goto" in step:
            page.call("Page.navigate", url=step["goto"])
            results.append(page.wait_complete(step["goto"].split("#")[0]))
        elif "submit" in step:
            page.evaluate("window.__before = 1")
            page.sent_form = True
            page.evaluate(step["submit"])
            deadline = time.time() + wait_seconds(PAGE_SECONDS)
            while time.time() < deadline:
                try:
                    if page.evaluate("window.__before") is None:
                        break
                except RuntimeError:
                    pass
                time.sleep(0.02)
            results.append(page.wait_complete(step.get("wait", "")))
        elif "eval" in step:
            results.append(page.evaluate(step["eval"]))
        elif "screenshot" in step:
            shot = page.call("Page.captureScreenshot", format="png")
            with open(step["screenshot"], "wb") as f:
                f.write(base64.b64decode(shot["data"]))
            results.append(True)
    return results


class Page:
    def __init__(self, context):
        self.context = context
        self.target = None
        self.connection = None


class Browser:
    def __init__(self):
        self.spare = None
        self.used = None
        self.profile = tempfile.mkdtemp(prefix="cdp-")
        self.process = subprocess.Popen(
            ["chromium", "--headless=new", "--no-sandbox", "--disable-gpu", "--no-first-run",
             "--disable-background-networking", "--disable-extensions", "--disable-sync",
             "--no-default-browser-check", "--window-size=420,1100",
             "--disable-component-update", "--disable-default-apps", "--disable-domain-reliability",
             "--disable-client-side-phishing-detection", "--no-pings", "--disable-breakpad",
             # Anything but loopback goes to a closed local port and fails there.
             "--proxy-server=127.0.0.1:9",
             "--remote-debugging-address=127.0.0.1", "--remote-debugging-port=0",
             "--user-data-dir=" + self.profile, "about:blank"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        try:
            port_file = os.path.join(self.profile, "DevToolsActivePort")
            deadline = time.time() + wait_seconds(START_SECONDS)
            while not (os.path.exists(port_file) and open(port_file).read().strip()):
                if time.time() > deadline or self.process.poll() is not None:
                    raise NoAnswer("chromium did not start")
                time.sleep(0.02)
            self.port = open(port_file).read().split()[0]
            try:
                version = json.load(urllib.request.urlopen("http://127.0.0.1:%s/json/version" % self.port,
                                                           timeout=wait_seconds(CALL_SECONDS)))
            except OSError as e:
                raise no_answer(e) from e
            self.control = Connection(version["webSocketDebuggerUrl"])
        except Exception:
            self.end()
            raise

    def fresh_page(self):
        """A page in a browser context of its own, ready for steps."""
        page = Page(self.control.call("Target.createBrowserContext")["browserContextId"])
        try:
            page.target = self.control.call("Target.createTarget", url="about:blank", width=420, height=1100,
                                            browserContextId=page.context)["targetId"]
            page.connection = Connection("ws://127.0.0.1:%s/devtools/page/%s" % (self.port, page.target))
            page.connection.call("Page.enable")
            page.connection.call("Runtime.enable")
        except Exception:
            self.close(page)
            raise
        return page

    def close(self, page):
        if page.connection:
            page.connection.close()
        if page.target:
            self.control.call("Target.closeTarget", targetId=page.target)
        self.control.call("Target.disposeBrowserContext", browserContextId=page.context)

    def run(self, steps):
        """Runs steps on the spare page, or a new one; the page is closed after."""
        page, self.spare = self.spare or self.fresh_page(), None
        self.used = page
        results = run_steps(page.connection, steps)
        return {"results": results, "dialogs": page.connection.dialogs}

    def sent_form(self):
        """Whether the list running or run last sent a form."""
        return bool(self.used and self.used.connection and self.used.connection.sent_form)

    def tidy_up(self):
        """Closes the page used last and readies the next one while the test
        looks at the answer: a page takes a second or two to come up."""
        used, self.used = self.used, None
        try:
            if used:
                self.close(used)
            if not self.spare:
                self.spare = self.fresh_page()
        except Exception:  # the next list makes its page itself, or says why it cannot
            self.spare = None

    def end(self):
        self.process.terminate()
        try:
            self.process.wait(wait_seconds(10))
        except subprocess.TimeoutExpired:
            self.process.kill()
        shutil.rmtree(self.profile, ignore_errors=True)


class Server:
    """The browser that serves the lists, started when one is needed."""

    def __init__(self):
        self.browser = None

    def run(self, steps):
        """The answer to one list of steps."""
        for attempt in (1, 2):
            try:
                if not self.browser:
                    self.browser = Browser()
                return self.browser.run(steps)
            except NoAnswer as e:
                sent = self.browser is not None and self.browser.sent_form()
                self.end()
                if sent or attempt == 2:
                    return {"error": "the browser did not answer: %s" % e}
                print("cdp_browser: the browser did not answer (%s); a new one runs the steps again" % e,
                      file=sys.stderr, flush=True)
            except Exception as e:  # the list failed; the browser serves the next one
                return {"error": "%s: %s" % (type(e).__name__, e)}

    def tidy_up(self):
        if self.browser:
            self.browser.tidy_up()

    def end(self):
        if self.browser:
            self.browser.end()
            self.browser = None


def main():
    server = Server()
    try:
        if len(sys.argv) > 1:
            print(json.dumps(server.run(json.load(open(sys.argv[1], encoding="utf-8")))))
            return
        try:  # the first list starts the browser when it cannot start here
            server.browser = Browser()
            server.tidy_up()
        except NoAnswer:
            server.end()
        for line in sys.stdin:
            if not line.strip():
                continue
            print(json.dumps(server.run(json.loads(line))), flush=True)
            server.tidy_up()
    finally:
        server.end()


if __name__ == "__main__":
    main()
