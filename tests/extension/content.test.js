// The content script between its page and the background: it announces itself, passes only an
// id and one of the four methods on, answers what it refuses, and turns a background that fails
// into host_unavailable.
'use strict';

const assert = require('node:assert/strict');
const test = require('node:test');
const { loadScripts, settle, FakeWindow } = require('../support/browser-fakes.js');

// The content script in a page of ORIGIN whose background answers through REPLY(message).
function contentIn(origin, reply) {
  const win = new FakeWindow(origin);
  const sent = [];
  const chrome = { runtime: { sendMessage: (message) => { sent.push(JSON.parse(JSON.stringify(message))); return reply(message); } } };
  loadScripts(['extension/messages.js', 'extension/content-relay.js', 'extension/content.js'], { window: win, chrome });
  return { win, sent };
}

const echoResult = (message) => Promise.resolve({ id: message.id, result: `${message.method} done` });

test('it says it is ready when it arrives and whenever the page asks', async () => {
  const { win } = contentIn('https://bank.example', echoResult);
  assert.deepStrictEqual(win.tagged('ready'), [{ keybridge: 'ready' }]);
  win.postMessage({ keybridge: 'hello' }, 'https://bank.example');
  await settle();
  assert.strictEqual(win.tagged('ready').length, 2);
});

test('a call goes on as its id and method only, and its answer comes back', async () => {
  const { win, sent } = contentIn('http://127.0.0.1:9000', echoResult);
  win.postMessage({ keybridge: 'call', id: 'c1', method: 'zqGetSN', origin: 'https://forged.example', x: 1 }, '*');
  win.postMessage({ keybridge: 'call', id: 2, method: 'GetVersion' }, '*');
  await settle();
  assert.deepStrictEqual(sent, [{ id: 'c1', method: 'zqGetSN' }, { id: 2, method: 'GetVersion' }]);
  assert.deepStrictEqual(win.tagged('answer'), [
    { keybridge: 'answer', id: 'c1', result: 'zqGetSN done' },
    { keybridge: 'answer', id: 2, result: 'GetVersion done' },
  ]);
});

test('what the page may not ask is answered or dropped here, never sent on', async () => {
  const { win, sent } = contentIn('https://bank.example', echoResult);
  win.postMessage({ keybridge: 'call', id: 'bad', method: 'zqFormat' }, '*');
  for (const message of [
    { keybridge: 'call', method: 'zqGetCount' },
    { keybridge: 'call', id: { toJSON: null }, method: 'zqGetCount' },
    { keybridge: 'calls', id: 1, method: 'zqGetCount' },
    { id: 1, method: 'zqGetCount' },
    'zqGetCount',
    null,
  ])
    win.postMessage(message, '*');
  // a message from another window (a frame) is not the page's
  win.deliver({ other: true }, { keybridge: 'call', id: 'frame', method: 'zqGetCount' });
  // nor is a message aimed at another origin
  win.postMessage({ keybridge: 'call', id: 'elsewhere', method: 'zqGetCount' }, 'https://other.example');
  await settle();
  assert.deepStrictEqual(sent, []);
  assert.deepStrictEqual(win.tagged('answer'), [{ keybridge: 'answer', id: 'bad',
    error: { code: 'bad_request', message: 'Only zqGetCount, zqGetSN, zqInitToken and GetVersion may be called.' } }]);
});

test('a background that fails or answers nonsense gives host_unavailable; its errors pass as they are', async () => {
  const replies = {
    zqGetCount: () => Promise.reject(new Error('Could not establish connection. Receiving end does not exist.')),
    zqGetSN: () => { throw new Error('Extension context invalidated.'); },
    zqInitToken: () => Promise.resolve(undefined),
    GetVersion: (m) => Promise.resolve({ id: m.id, error: { code: 'origin_not_allowed', message: 'Origin not allowed.' } }),
  };
  const { win } = contentIn('https://bank.example', (m) => replies[m.method](m));
  for (const method of Object.keys(replies))
    win.postMessage({ keybridge: 'call', id: method, method }, '*');
  await settle();
  const byId = Object.fromEntries(win.tagged('answer').map((a) => [a.id, a.error]));
  assert.deepStrictEqual(byId, {
    zqGetCount: { code: 'host_unavailable', message: 'Could not establish connection. Receiving end does not exist.' },
    zqGetSN: { code: 'host_unavailable', message: 'Extension context invalidated.' },
    zqInitToken: { code: 'host_unavailable', message: 'The KeyBridge native host is not available.' },
    GetVersion: { code: 'origin_not_allowed', message: 'Origin not allowed.' },
  });
});

test('a page with an opaque origin still gets its answers', async () => {
  const { win } = contentIn('null', echoResult);
  win.postMessage({ keybridge: 'call', id: 1, method: 'zqGetCount' }, '*');
  await settle();
  assert.deepStrictEqual(win.tagged('answer'), [{ keybridge: 'answer', id: 1, result: 'zqGetCount done' }]);
});
