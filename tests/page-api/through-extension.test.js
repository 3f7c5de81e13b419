// The page API, the content script and the background together, each in its own realm as in a
// browser, over a fake host that speaks the host's protocol: what a page gets for each outcome.
'use strict';

const assert = require('node:assert/strict');
const test = require('node:test');
const { settle, FakeHost, FakeRuntime, FakeWindow, loadBackground, loadContent, loadPageApi } = require('../support/browser-fakes.js');

// The host's answers: the plug-in's values for origins on ALLOWED, origin_not_allowed otherwise.
function protocolHost(allowed) {
  const host = new FakeHost();
  const results = { zqGetCount: 1, zqGetSN: 'KB2026-0001', zqInitToken: 0, GetVersion: '3.2.1.0' };
  host.answer = (r) => (allowed.includes(r.origin)
    ? { id: r.id, result: results[r.method] }
    : { id: r.id, error: { code: 'origin_not_allowed', message: `Origin ${r.origin} is not allowed.` } });
  return host;
}

function browserWith(host, origin) {
  const runtime = new FakeRuntime(host);
  loadBackground(runtime, { serviceWorker: true });
  const win = new FakeWindow(origin);
  const { keyBridge } = loadPageApi(win); // the page's script first, the content script after it
  loadContent(win, runtime);
  return { runtime, win, keyBridge };
}

async function allFour(keyBridge) {
  const out = {};
  for (const method of ['zqGetCount', 'zqGetSN', 'zqInitToken', 'GetVersion']) {
    try {
      out[method] = await keyBridge[method]();
    } catch (e) {
      out[method] = e.code;
    }
  }
  return out;
}

test('a page on an allowed origin gets the four answers; another origin gets origin_not_allowed', async () => {
  const host = protocolHost(['http://127.0.0.1:8123']);
  assert.deepStrictEqual(await allFour(browserWith(host, 'http://127.0.0.1:8123').keyBridge),
    { zqGetCount: 1, zqGetSN: 'KB2026-0001', zqInitToken: 0, GetVersion: '3.2.1.0' });
  assert.deepStrictEqual(await allFour(browserWith(host, 'http://localhost:8123').keyBridge),
    { zqGetCount: 'origin_not_allowed', zqGetSN: 'origin_not_allowed', zqInitToken: 'origin_not_allowed', GetVersion: 'origin_not_allowed' });
});

test("an origin written into the page's own message does not reach the host", async () => {
  const host = protocolHost(['https://bank.example']);
  const { win } = browserWith(host, 'https://evil.example');
  win.postMessage({ keybridge: 'call', id: 'forged', method: 'zqInitToken', origin: 'https://bank.example' }, '*');
  await settle();
  assert.deepStrictEqual(host.received.map((r) => r.origin), ['https://evil.example']);
  assert.deepStrictEqual(win.tagged('answer')[0].error.code, 'origin_not_allowed');
});

test('a missing host gives host_unavailable; a host that exits is started again on the next call', async () => {
  const host = protocolHost(['https://bank.example']);
  const { runtime, keyBridge } = browserWith(host, 'https://bank.example');
  runtime.missing = true;
  await assert.rejects(keyBridge.zqGetCount(), { code: 'host_unavailable', message: 'Specified native messaging host not found.' });
  runtime.missing = false;
  assert.strictEqual(await keyBridge.zqGetCount(), 1);
  runtime.openPort().close('Native host has exited.');
  assert.strictEqual(await keyBridge.zqGetSN(), 'KB2026-0001');
  assert.strictEqual(host.starts, 2);
});
