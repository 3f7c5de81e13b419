// keyBridge: the four token methods for a page, each returning a Promise of the value the
// npKeyBridge plug-in's method returns.
//   keyBridge.zqGetCount()  keyBridge.zqGetSN()  keyBridge.zqInitToken()  keyBridge.GetVersion()
// Where the browser has the plug-in (MIME type "application/npKeyBridge") the page's own
// <embed>/<object> of that type answers, or one this script adds; otherwise the KeyBridge
// extension does, through its content script; with neither, the Promise rejects. A rejection is
// an Error whose `code` says what happened: no_provider, host_unavailable, timeout, bad_request,
// plugin_error, or one of the native host's codes (origin_not_allowed, consent_refused, ...).
(function () {
  'use strict';

  const PLUGIN_TYPE = 'application/npKeyBridge';
  const METHODS = ['zqGetCount', 'zqGetSN', 'zqInitToken', 'GetVersion'];
  // The extension's content script may arrive up to about a second after the page's load event.
  const READY_WAIT_MS = 3000;
  // Beyond the extension's own limit (90 s), for an extension that goes away in mid-call.
  const ANSWER_WAIT_MS = 100000;

  function failure(code, message) {
    const error = new Error(message);
    error.name = 'KeyBridgeError';
    error.code = code;
    return error;
  }

  function pluginPresent() {
    const types = navigator.mimeTypes;
    return Boolean(types && types[PLUGIN_TYPE]);
  }

  function pluginElement() {
    const selector = `embed[type="${PLUGIN_TYPE}"], object[type="${PLUGIN_TYPE}"]`;
    let element = document.querySelector(selector);
    if (!element) {
      element = document.createElement('embed');
      element.setAttribute('type', PLUGIN_TYPE);
      element.setAttribute('width', '0');
      element.setAttribute('height', '0');
      (document.body || document.documentElement).appendChild(element);
    }
    return element;
  }

  function callPlugin(method) {
    try {
      return Promise.resolve(pluginElement()[method]());
    } catch (e) {
      return Promise.reject(failure('plugin_error', String((e && e.message) || e)));
    }
  }

  // The extension's side: its content script in this window, reached by window.postMessage.
  const target = location.origin === 'null' ? '*' : location.origin;
  const idPrefix = `kb-${Math.random().toString(36).slice(2, 10)}-`;
  let nextId = 1;
  let ready = false;
  const readyWaiters = [];
  const pending = new Map();

  window.addEventListener('message', (event) => {
    const data = event.source === window ? event.data : null;
    if (data === null || typeof data !== 'object')
      return;
    if (data.keybridge === 'ready') {
      ready = true;
      readyWaiters.splice(0).forEach((wake) => wake());
    } else if (data.keybridge === 'answer' && pending.has(data.id)) {
      const settle = pending.get(data.id);
      pending.delete(data.id);
      settle(data);
    }
  });

  function extensionReady() {
    if (ready)
      return Promise.resolve(true);
    return new Promise((resolve) => {
      const timer = setTimeout(() => resolve(false), READY_WAIT_MS);
      readyWaiters.push(() => {
        clearTimeout(timer);
        resolve(true);
      });
      window.postMessage({ keybridge: 'hello' }, target);
    });
  }

  function callExtension(method) {
    return new Promise((resolve, reject) => {
      const id = idPrefix + nextId++;
      const timer = setTimeout(() => {
        pending.delete(id);
        reject(failure('timeout', 'The KeyBridge extension did not answer in time.'));
      }, ANSWER_WAIT_MS);
      pending.set(id, (answer) => {
        clearTimeout(timer);
        const error = answer.error;
        if (error && typeof error === 'object')
          reject(failure(String(error.code), String(error.message)));
        else
          resolve(answer.result);
      });
      window.postMessage({ keybridge: 'call', id, method }, target);
    });
  }

  function call(method) {
    if (pluginPresent())
      return callPlugin(method);
    return extensionReady().then((present) => {
      if (!present)
        throw failure('no_provider', 'Neither the npKeyBridge plug-in nor the KeyBridge extension is present.');
      return callExtension(method);
    });
  }

  const api = {};
  for (const method of METHODS)
    api[method] = () => call(method);
  globalThis.keyBridge = Object.freeze(api);
})();
