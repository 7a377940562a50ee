"""Headless Chromium driven through the DevTools protocol, for page tests.

Usage: cdp_browser.py STEPS.json
STEPS is a list of steps, run in order on one page:
  {"goto": URL}                    load URL and wait until it is complete
  {"eval": JS}                     evaluate JS, its value is the step's result
  {"submit": JS, "wait": TEXT}     evaluate JS (which sends a form), then wait
                                   for a complete page whose address holds TEXT
  {"screenshot": PATH}             save a PNG of the page
Prints one JSON object: {"results": [...], "dialogs": [...]}; a dialog the
page opens is recorded and dismissed. Only 127.0.0.1 is ever contacted.
"""
import base64, json, os, shutil, subprocess, sys, tempfile, time, urllib.request
import websocket
from testtime import wait_seconds


class Page:
    def __init__(self, url):
        self.ws = websocket.create_connection(url, timeout=wait_seconds(30), suppress_origin=True)
        self.next_id = 0
        self.dialogs = []

    def call(self, method, **params):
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
        deadline = time.time() + wait_seconds(20)
        while time.time() < deadline:
            try:
                state = self.evaluate("[document.readyState, location.href]")
            except RuntimeError:
                state = None
            if state and state[0] == "complete" and text in state[1]:
                return True
            time.sleep(0.05)
        return False


def main():
    steps = json.load(open(sys.argv[1], encoding="utf-8"))
    profile = tempfile.mkdtemp(prefix="cdp-")
    browser = subprocess.Popen(
        ["chromium", "--headless=new", "--no-sandbox", "--disable-gpu", "--no-first-run",
         "--disable-background-networking", "--disable-extensions", "--disable-sync",
         "--no-default-browser-check", "--window-size=420,1100",
         "--disable-component-update", "--disable-default-apps", "--disable-domain-reliability",
         "--disable-client-side-phishing-detection", "--no-pings", "--disable-breakpad",
         # Anything but loopback goes to a closed local port and fails there.
         "--proxy-server=127.0.0.1:9",
         "--remote-debugging-address=127.0.0.1", "--remote-debugging-port=0",
         "--user-data-dir=" + profile, "about:blank"],
        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        port_file = os.path.join(profile, "DevToolsActivePort")
        deadline = time.time() + wait_seconds(30)
        while not (os.path.exists(port_file) and open(port_file).read().strip()):
            if time.time() > deadline:
                raise RuntimeError("chromium did not start")
            time.sleep(0.05)
        port = open(port_file).read().split()[0]
        targets = json.load(urllib.request.urlopen("http://127.0.0.1:%s/json/list" % port))
        page = Page([t for t in targets if t["type"] == "page"][0]["webSocketDebuggerUrl"])
        page.call("Page.enable")
        page.call("Runtime.enable")
        results = []
        for step in steps:
            if "goto" in step:
                page.call("Page.navigate", url=step["goto"])
                results.append(page.wait_complete(step["goto"].split("#")[0]))
            elif "submit" in step:
                page.evaluate("window.__before = 1")
                page.evaluate(step["submit"])
                deadline = time.time() + wait_seconds(20)
                while time.time() < deadline:
                    try:
                        if page.evaluate("window.__before") is None:
                            break
                    except RuntimeError:
                        pass
                    time.sleep(0.05)
                results.append(page.wait_complete(step.get("wait", "")))
            elif "eval" in step:
                results.append(page.evaluate(step["eval"]))
            elif "screenshot" in step:
                shot = page.call("Page.captureScreenshot", format="png")
                with open(step["screenshot"], "wb") as f:
                    f.write(base64.b64decode(shot["data"]))
                results.append(True)
        print(json.dumps({"results": results, "dialogs": page.dialogs}))
    finally:
        browser.terminate()
        try:
            browser.wait(wait_seconds(10))
        except subprocess.TimeoutExpired:
            browser.kill()
        shutil.rmtree(profile, ignore_errors=True)


if __name__ == "__main__":
    main()
