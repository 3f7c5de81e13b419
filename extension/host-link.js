// The background's link to the native host: one port, opened on the first call and again on the
// first call after it closed (the host exited or crashed, or the browser stopped the background);
// requests numbered by the link itself, so that ids made up by different pages never meet at the
// host; answers matched by that number; a time limit on each. The port and the clock are given,
// so that all of it runs under node's tests:
//   connect({onMessage(message), onDisconnect(text)}) -> {post(message)}, or throws
//   timers: {setTimeout, clearTimeout}
'use strict';

// Consent to zqInitToken may take the host's full 60 s, and the call waits for the one before it.
var KEYBRIDGE_ANSWER_TIMEOUT_MS = 90000;

var HostLink = class HostLink {
  constructor(connect, timers, timeoutMs) {
    this.connect = connect;
    // Kept apart from `timers`: a browser's timer functions refuse any `this` but the global.
    this.setTimer = (timers || globalThis).setTimeout;
    this.clearTimer = (timers || globalThis).clearTimeout;
    this.timeoutMs = timeoutMs || KEYBRIDGE_ANSWER_TIMEOUT_MS;
    this.port = null;
    this.nextId = 1;
    this.pending = new Map(); // host request id -> {resolve, timer}
  }

  // Resolves with the answer's body, {result} or {error: {code, message}}; never rejects.
  call(method, origin) {
    return new Promise((resolve) => {
      const port = this.openPort();
      if (port.error) {
        resolve({ error: port.error });
        return;
      }
      const id = this.nextId++;
      const setTimer = this.setTimer;
      const timer = setTimer(() => this.settle(id, { error: keyBridgeError('timeout') }), this.timeoutMs);
      this.pending.set(id, { resolve, timer });
      try {
        port.post({ id, method, origin });
      } catch (e) {
        this.closed(port, e && e.message);
      }
    });
  }

  openPort() {
    if (this.port)
      return this.port;
    const holder = {};
    try {
      holder.post = this.connect({
        onMessage: (message) => this.answered(holder, message),
        onDisconnect: (text) => this.closed(holder, text),
      }).post;
    } catch (e) {
      return { error: keyBridgeError('host_unavailable', e && e.message) };
    }
    // A port may report its end while it is being opened.
    if (holder.gone)
      return { error: keyBridgeError('host_unavailable', holder.goneText) };
    this.port = holder;
    return holder;
  }

  answered(port, message) {
    if (port !== this.port || message === null || typeof message !== 'object')
      return;
    const body = readAnswerBody(message);
    this.settle(message.id, body || {
      error: keyBridgeError('host_unavailable', 'The KeyBridge native host sent an answer that could not be read.'),
    });
  }

  closed(port, text) {
    port.gone = true;
    port.goneText = text;
    if (port !== this.port)
      return;
    this.port = null;
    const error = keyBridgeError('host_unavailable', text);
    for (const id of [...this.pending.keys()])
      this.settle(id, { error });
  }

  settle(id, body) {
    const entry = this.pending.get(id);
    if (!entry)
      return; // late (timed out), or id null: the host could not read a frame we never send
    this.pending.delete(id);
    const clearTimer = this.clearTimer;
    clearTimer(entry.timer);
    entry.resolve(body);
  }
};
