// The background's two sides over the browser's runtime API: the native port behind a HostLink,
// and the calls that content scripts relay from their pages. The page origin the host is told is
// the one the browser reports for the sending tab, never anything the message says.
'use strict';

// HostLink's connect over runtime.connectNative. Chromium reports why a port closed in
// runtime.lastError, Firefox in the port's `error`.
function connectNativeHost(runtime, handlers) {
  const port = runtime.connectNative(KEYBRIDGE_HOST_NAME);
  port.onMessage.addListener((message) => handlers.onMessage(message));
  port.onDisconnect.addListener((closed) => {
    const lastError = runtime.lastError;
    const error = (closed && closed.error) || lastError;
    handlers.onDisconnect((error && error.message) || 'Native host has exited.');
  });
  return { post: (message) => port.postMessage(message) };
}

// Answers {id, result} or {id, error} to each call a content script of ours relays; drops what
// does not come from one, or has no id to answer to.
function relayTabCalls(runtime, link) {
  runtime.onMessage.addListener((message, sender, sendResponse) => {
    const origin = senderOrigin(sender, runtime.id);
    const call = readCall(message);
    if (origin === null || call === null)
      return false;
    if (call.error) {
      sendResponse({ id: call.id, error: call.error });
      return false;
    }
    link.call(call.method, origin)
      .catch((e) => ({ error: keyBridgeError('host_unavailable', e && e.message) }))
      .then((body) => sendResponse(Object.assign({ id: call.id }, body)));
    return true; // the answer comes later
  });
}
