// Stand-ins for what browser scripts meet, for node's tests of the extension and the page API:
// a realm that runs classic scripts as a browser loads them (shared globals, in order), a window
// whose postMessage delivers later and cloned as a browser's does, a clock moved by hand, and a
// runtime API that joins content scripts to a background and a native port to a fake host.
'use strict';

const fs = require('node:fs');
const path = require('node:path');
const vm = require('node:vm');

const SOURCE = path.resolve(__dirname, '..', '..');

// Runs FILES (relative to the source tree) in one new context whose globals are GLOBALS.
function loadScripts(files, globals) {
  const context = vm.createContext(Object.assign({ URL, console }, globals));
  for (const file of files)
    runScript(context, file);
  return context;
}

function runScript(context, file) {
  const full = path.join(SOURCE, file);
  vm.runInContext(fs.readFileSync(full, 'utf8'), context, { filename: full });
}

// Values made in a script's realm, as plain values of this one (for deepStrictEqual).
function plain(value) {
  return value === undefined ? undefined : JSON.parse(JSON.stringify(value));
}

// Lets every message, promise and answer already under way arrive.
async function settle(rounds = 20) {
  for (let i = 0; i < rounds; ++i)
    await new Promise((resolve) => setImmediate(resolve));
}

class FakeClock {
  constructor() {
    this.now = 0;
    this.timers = new Map();
    this.nextId = 1;
    const clock = this;
    // Like a browser's, these refuse to be called as methods of anything but a global.
    this.setTimeout = function setTimeout(fn, ms) {
      FakeClock.checkReceiver(this);
      const id = clock.nextId++;
      clock.timers.set(id, { at: clock.now + (ms || 0), fn });
      return id;
    };
    this.clearTimeout = function clearTimeout(id) {
      FakeClock.checkReceiver(this);
      clock.timers.delete(id);
    };
  }

  static checkReceiver(receiver) {
    if (receiver !== undefined && (receiver === null || receiver.globalThis !== receiver))
      throw new TypeError('Illegal invocation');
  }

  // For a test's own events: runs FN when the clock passes MS from now.
  later(ms, fn) {
    this.setTimeout.call(undefined, fn, ms);
  }

  advance(ms) {
    this.now += ms;
    for (const [id, timer] of [...this.timers].sort((a, b) => a[1].at - b[1].at)) {
      if (timer.at <= this.now && this.timers.delete(id))
        timer.fn();
    }
  }
}

class FakeWindow {
  constructor(origin) {
    this.location = { origin };
    this.listeners = [];
    this.posted = [];
    this.window = this;
  }

  addEventListener(type, fn) {
    if (type === 'message')
      this.listeners.push(fn);
  }

  postMessage(data, targetOrigin) {
    if (targetOrigin !== '*' && targetOrigin !== this.location.origin)
      return;
    this.deliver(this, data);
  }

  // A message from another window (a frame, an opener) to this one.
  deliver(source, data) {
    const copy = structuredClone(data);
    this.posted.push(copy);
    setImmediate(() => {
      for (const fn of this.listeners)
        fn({ source, data: copy, origin: this.location.origin });
    });
  }

  // What was posted with the tag `keybridge` set to KIND, in this realm's values.
  tagged(kind) {
    return this.posted.filter((m) => m && m.keybridge === kind).map(plain);
  }
}

// A host behind connectNative: records what it was sent and answers through `answer`.
class FakeHost {
  constructor() {
    this.received = [];
    this.starts = 0;
    this.answer = null; // (request) -> answer or undefined for none
  }
}

// The runtime API of one extension: content scripts' sendMessage reaches the background's
// onMessage listeners with a sender the browser would give (tab, origin, url); connectNative
// opens a port to HOST (or reports `missing`, as a browser does for an unregistered host).
class FakeRuntime {
  constructor(host, options = {}) {
    this.id = options.id || 'fcooaifacoankchekdeibpfjaimeahoi';
    this.host = host;
    this.missing = false;
    this.reportsErrorOnPort = Boolean(options.reportsErrorOnPort); // Firefox's way
    this.messageListeners = [];
    this.ports = [];
    this.lastError = undefined;
    this.onMessage = { addListener: (fn) => this.messageListeners.push(fn) };
  }

  // What a content script's runtime.sendMessage does, from a tab of ORIGIN.
  sendFromTab(message, sender) {
    const copy = structuredClone(message);
    return new Promise((resolve, reject) => {
      let answered = false;
      let keepsChannel = false;
      for (const fn of this.messageListeners) {
        keepsChannel = fn(copy, sender, (response) => {
          answered = true;
          resolve(structuredClone(response));
        }) === true || keepsChannel;
      }
      if (!answered && !keepsChannel)
        reject(new Error('The message port closed before a response was received.'));
    });
  }

  connectNative(name) {
    const runtime = this;
    const port = {
      name,
      open: true,
      messageListeners: [],
      disconnectListeners: [],
      onMessage: { addListener: (fn) => port.messageListeners.push(fn) },
      onDisconnect: { addListener: (fn) => port.disconnectListeners.push(fn) },
      postMessage(message) {
        if (!port.open)
          throw new Error('Attempting to use a disconnected port object');
        const request = structuredClone(message);
        runtime.host.received.push(request);
        const answer = runtime.host.answer && runtime.host.answer(request);
        if (answer !== undefined)
          setImmediate(() => port.open && port.messageListeners.forEach((fn) => fn(structuredClone(answer))));
      },
      // The host's end: it exited, crashed, or was never there.
      close(text) {
        if (!port.open)
          return;
        port.open = false;
        const error = { message: text };
        if (runtime.reportsErrorOnPort)
          port.error = error;
        else
          runtime.lastError = error;
        port.disconnectListeners.forEach((fn) => fn(port));
        runtime.lastError = undefined;
      },
    };
    this.ports.push(port);
    if (this.missing)
      setImmediate(() => port.close('Specified native messaging host not found.'));
    else
      this.host.starts++;
    return port;
  }

  openPort() {
    return this.ports.find((p) => p.open);
  }
}

const EXTENSION_BACKGROUND = ['extension/messages.js', 'extension/host-link.js', 'extension/background-relay.js',
  'extension/background.js'];
const EXTENSION_CONTENT = ['extension/messages.js', 'extension/content-relay.js', 'extension/content.js'];

// The background as Firefox runs it (its scripts in order, `browser`) or as Chromium does (the
// service worker alone, which imports the others; `chrome`).
function loadBackground(runtime, { serviceWorker = false, clock = new FakeClock() } = {}) {
  const globals = { setTimeout: clock.setTimeout, clearTimeout: clock.clearTimeout };
  if (!serviceWorker) {
    globals.browser = { runtime };
    return loadScripts(EXTENSION_BACKGROUND, globals);
  }
  globals.chrome = { runtime };
  globals.importScripts = (...names) => names.forEach((name) => runScript(context, `extension/${name}`));
  const context = vm.createContext(Object.assign({ URL, console }, globals));
  runScript(context, 'extension/background.js');
  return context;
}

// The content script in WIN, its sendMessage going to RUNTIME as from a tab at the window's origin.
function loadContent(win, runtime, sender) {
  const tabSender = sender || { id: runtime.id, tab: { id: 7 }, origin: win.location.origin,
                                url: `${win.location.origin}/page.html`, frameId: 0 };
  const chrome = { runtime: { sendMessage: (message) => runtime.sendFromTab(message, tabSender) } };
  return loadScripts(EXTENSION_CONTENT, { window: win, chrome });
}

// The page API in WIN, with NAVIGATOR and DOCUMENT as the page's.
function loadPageApi(win, { clock = new FakeClock(), navigator = { mimeTypes: {} }, document } = {}) {
  return loadScripts(['page-api/keybridge.js'], {
    window: win, location: win.location, navigator, document,
    setTimeout: clock.setTimeout, clearTimeout: clock.clearTimeout,
  });
}

module.exports = {
  SOURCE, loadScripts, plain, settle, FakeClock, FakeWindow, FakeHost, FakeRuntime,
  loadBackground, loadContent, loadPageApi,
};
