// The messages that cross the extension's boundaries, and the checks on them. Pages, and the
// content scripts that live beside them, are untrusted: a call is rebuilt from its checked id and
// method only, so nothing else a page puts in a message (an origin above all) goes any further.
// Loaded as a classic script by the content script, the background and node's tests; names shared
// between scripts are top-level `var`s and functions, which every browser puts on the global.
'use strict';

var KEYBRIDGE_METHODS = Object.freeze(['zqGetCount', 'zqGetSN', 'zqInitToken', 'GetVersion']);
var KEYBRIDGE_HOST_NAME = 'keybridge.host';
// Long enough for any id a page makes up, short enough that ids cannot carry payloads.
var KEYBRIDGE_MAX_ID_LENGTH = 128;

var KEYBRIDGE_ERROR_TEXTS = Object.freeze({
  host_unavailable: 'The KeyBridge native host is not available.',
  timeout: 'The KeyBridge native host did not answer in time.',
  bad_request: 'Only zqGetCount, zqGetSN, zqInitToken and GetVersion may be called.',
});

function keyBridgeError(code, message) {
  return { code, message: message || KEYBRIDGE_ERROR_TEXTS[code] || code };
}

function isCallId(id) {
  if (typeof id === 'string')
    return id.length > 0 && id.length <= KEYBRIDGE_MAX_ID_LENGTH;
  return Number.isSafeInteger(id);
}

// What a page (or the content script) asked for: {id, method} for a call that may pass,
// {id, error} for one that names no method of ours, null when there is no id to answer to.
function readCall(data) {
  if (data === null || typeof data !== 'object' || !isCallId(data.id))
    return null;
  const id = data.id;
  const method = data.method;
  if (typeof method !== 'string' || !KEYBRIDGE_METHODS.includes(method))
    return { id, error: keyBridgeError('bad_request') };
  return { id, method };
}

// An answer's body, {result} or {error: {code, message}}, rebuilt from what the host (or the
// background) sent; null when it is neither.
function readAnswerBody(data) {
  if (data === null || typeof data !== 'object')
    return null;
  const error = data.error;
  if (error !== undefined) {
    if (error === null || typeof error !== 'object' || typeof error.code !== 'string')
      return null;
    return { error: keyBridgeError(error.code, typeof error.message === 'string' ? error.message : '') };
  }
  const result = data.result;
  if (typeof result === 'string' || (typeof result === 'number' && Number.isFinite(result)))
    return { result };
  return null;
}

// The origin of the page that sent a message, as the browser reports it: only a tab's content
// script of this very extension counts. Chromium gives `origin`; Firefox only the frame's `url`.
function senderOrigin(sender, extensionId) {
  if (!sender || sender.id !== extensionId || !sender.tab)
    return null;
  if (typeof sender.origin === 'string')
    return sender.origin;
  try {
    return new URL(sender.url).origin;
  } catch (e) {
    return null;
  }
}
