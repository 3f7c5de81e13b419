// The background as each browser runs it, over a fake runtime: calls from tabs reach the host
// with the tab's origin, whatever the message claims; what is not a call from a tab of ours is
// dropped; a host that is missing or exits is reported, and found again on the next call.
'use strict';

const assert = require('node:assert/strict');
const test = require('node:test');
const { plain, settle, FakeHost, FakeRuntime, loadBackground } = require('../support/browser-fakes.js');

const OWN = 'fcooaifacoankchekdeibpfjaimeahoi';
const tabOf = (origin) => ({ id: OWN, tab: { id: 1 }, origin, url: `${origin}/index.html`, frameId: 0 });

// The host's answers for the default token: what the plug-in gives for each method.
function tokenHost() {
  const host = new FakeHost();
  const results = { zqGetCount: 1, zqGetSN: 'KB2026-0001', zqInitToken: 0, GetVersion: '3.2.1.0' };
  host.answer = (r) => ({ id: r.id, result: results[r.method] });
  return host;
}

const browsers = [
  ['Chromium (service worker, chrome.*, runtime.lastError)', { serviceWorker: true }, {}],
  ['Firefox (background scripts, browser.*, port.error)', { serviceWorker: false }, { reportsErrorOnPort: true }],
];

for (const [name, loadOptions, runtimeOptions] of browsers) {
  test(`${name}: the four calls reach the host with the tab's origin and come back`, async () => {
    const host = tokenHost();
    const runtime = new FakeRuntime(host, runtimeOptions);
    loadBackground(runtime, loadOptions);
    const sender = tabOf('http://127.0.0.1:8080');
    const answers = await Promise.all([
      runtime.sendFromTab({ id: 'p1', method: 'zqGetCount' }, sender),
      runtime.sendFromTab({ id: 'p2', method: 'zqGetSN', origin: 'https://forged.example' }, sender),
      runtime.sendFromTab({ id: 7, method: 'zqInitToken' }, sender),
      runtime.sendFromTab({ id: 'p4', method: 'GetVersion' }, { ...sender, origin: undefined }),
    ]);
    assert.deepStrictEqual(answers.map(plain), [
      { id: 'p1', result: 1 }, { id: 'p2', result: 'KB2026-0001' }, { id: 7, result: 0 }, { id: 'p4', result: '3.2.1.0' },
    ]);
    assert.deepStrictEqual(host.received, [
      { id: 1, method: 'zqGetCount', origin: 'http://127.0.0.1:8080' },
      { id: 2, method: 'zqGetSN', origin: 'http://127.0.0.1:8080' },
      { id: 3, method: 'zqInitToken', origin: 'http://127.0.0.1:8080' },
      { id: 4, method: 'GetVersion', origin: 'http://127.0.0.1:8080' },
    ]);
    assert.strictEqual(host.starts, 1);
  });

  test(`${name}: what is not a call from a tab of ours never reaches the host`, async () => {
    const host = tokenHost();
    const runtime = new FakeRuntime(host, runtimeOptions);
    loadBackground(runtime, loadOptions);
    const dropped = [
      [{ id: 1, method: 'zqGetCount' }, { id: OWN, origin: 'https://a.example' }], // not a tab
      [{ id: 1, method: 'zqGetCount' }, { ...tabOf('https://a.example'), id: 'other' }],
      [{ id: 1, method: 'zqGetCount' }, { id: OWN, tab: { id: 1 } }], // no origin known
      [{ method: 'zqGetCount' }, tabOf('https://a.example')],
      ['zqGetCount', tabOf('https://a.example')],
    ];
    for (const [message, sender] of dropped)
      await assert.rejects(runtime.sendFromTab(message, sender), /message port closed/, JSON.stringify(message));
    const refused = await runtime.sendFromTab({ id: 9, method: 'eval' }, tabOf('https://a.example'));
    assert.deepStrictEqual(plain(refused).error.code, 'bad_request');
    assert.strictEqual(refused.id, 9);
    assert.deepStrictEqual(host.received, []);
    assert.strictEqual(runtime.ports.length, 0, 'no host started');
  });

  test(`${name}: a missing host gives host_unavailable; once there, the next call reaches it`, async () => {
    const host = tokenHost();
    const runtime = new FakeRuntime(host, runtimeOptions);
    runtime.missing = true;
    loadBackground(runtime, loadOptions);
    const sender = tabOf('https://a.example');
    const missing = await runtime.sendFromTab({ id: 1, method: 'zqGetCount' }, sender);
    assert.deepStrictEqual(plain(missing),
      { id: 1, error: { code: 'host_unavailable', message: 'Specified native messaging host not found.' } });
    runtime.missing = false;
    assert.deepStrictEqual(plain(await runtime.sendFromTab({ id: 2, method: 'zqGetCount' }, sender)), { id: 2, result: 1 });
  });

  test(`${name}: a host that exits mid-call is reported, and started again for the next call`, async () => {
    const host = tokenHost();
    const answer = host.answer;
    host.answer = () => undefined; // the first host never answers
    const runtime = new FakeRuntime(host, runtimeOptions);
    loadBackground(runtime, loadOptions);
    const sender = tabOf('https://a.example');
    const waiting = runtime.sendFromTab({ id: 'w', method: 'zqInitToken' }, sender);
    await settle();
    runtime.openPort().close('Native host has exited.');
    assert.deepStrictEqual(plain(await waiting),
      { id: 'w', error: { code: 'host_unavailable', message: 'Native host has exited.' } });
    host.answer = answer;
    assert.deepStrictEqual(plain(await runtime.sendFromTab({ id: 'n', method: 'GetVersion' }, sender)),
      { id: 'n', result: '3.2.1.0' });
    assert.strictEqual(host.starts, 2);
    assert.strictEqual(runtime.ports.filter((p) => p.open).length, 1);
  });
}

test('a background the browser stopped and started again serves the next call with a new host', async () => {
  const host = tokenHost();
  const first = new FakeRuntime(host);
  loadBackground(first, { serviceWorker: true });
  const sender = tabOf('https://a.example');
  await first.sendFromTab({ id: 1, method: 'zqGetCount' }, sender);
  first.openPort().close('Native host has exited.'); // the worker went away with its port
  const second = new FakeRuntime(host);
  loadBackground(second, { serviceWorker: true });
  assert.deepStrictEqual(plain(await second.sendFromTab({ id: 2, method: 'zqGetSN' }, sender)), { id: 2, result: 'KB2026-0001' });
  assert.strictEqual(host.starts, 2);
});
