// The page API: the plug-in where the browser has it, else the extension (waiting a while for its
// content script), else no_provider; answers matched to calls; errors as Errors with a code.
'use strict';

const assert = require('node:assert/strict');
const test = require('node:test');
const { settle, FakeClock, FakeWindow, loadPageApi } = require('../support/browser-fakes.js');

const PLUGIN = 'application/npKeyBridge';

// A document that holds elements; an <embed> of the plug-in's type answers like the plug-in.
function pluginDocument(methods, existing) {
  const added = [];
  const makeEmbed = () => Object.assign({ setAttribute(name, value) { this[name] = value; } }, methods);
  const body = { appendChild: (e) => added.push(e) };
  const document = {
    body,
    documentElement: body,
    createElement: (tag) => (tag === 'embed' ? makeEmbed() : {}),
    querySelector: (selector) => (selector.includes(`embed[type="${PLUGIN}"]`) ? existing || added[0] || null : null),
  };
  return { document, added };
}

const pluginAnswers = {
  zqGetCount: () => 1, zqGetSN: () => 'KB2026-0001', zqInitToken: () => 0, GetVersion: () => '3.2.1.0',
};

// A page whose window has a content script of the extension that answers with REPLY(call).
function pageWithExtension(reply, { arrivesAfterMs = 0, clock = new FakeClock() } = {}) {
  const win = new FakeWindow('https://bank.example');
  const page = loadPageApi(win, { clock });
  const arrive = () => {
    win.addEventListener('message', (event) => {
      const d = event.data;
      if (d.keybridge === 'hello')
        win.postMessage({ keybridge: 'ready' }, '*');
      if (d.keybridge === 'call') {
        const body = reply(d);
        if (body)
          win.postMessage({ keybridge: 'answer', id: d.id, ...body }, '*');
      }
    });
    win.postMessage({ keybridge: 'ready' }, '*');
  };
  if (arrivesAfterMs === 0)
    arrive();
  else
    clock.later(arrivesAfterMs, arrive);
  return { win, keyBridge: page.keyBridge, clock };
}

async function outcome(promise) {
  try {
    return { value: await promise };
  } catch (e) {
    return { code: e.code, message: e.message, isError: e instanceof Error || e.name === 'KeyBridgeError' };
  }
}

test('with the plug-in present, its <embed> answers and the extension is not asked', async () => {
  const win = new FakeWindow('https://bank.example');
  const { document, added } = pluginDocument(pluginAnswers);
  const { keyBridge } = loadPageApi(win, { navigator: { mimeTypes: { [PLUGIN]: { type: PLUGIN } } }, document });
  const values = await Promise.all([keyBridge.zqGetCount(), keyBridge.zqGetSN(), keyBridge.zqInitToken(), keyBridge.GetVersion()]);
  assert.deepStrictEqual(values, [1, 'KB2026-0001', 0, '3.2.1.0']);
  assert.strictEqual(added.length, 1, 'one embed, added once');
  assert.strictEqual(added[0].type, PLUGIN);
  assert.deepStrictEqual([added[0].width, added[0].height], ['0', '0']);
  assert.deepStrictEqual(win.tagged('hello').concat(win.tagged('call')), []);
});

test("the page's own plug-in element is used, and a method that throws gives plugin_error", async () => {
  const win = new FakeWindow('https://bank.example');
  const own = { ...pluginAnswers, zqInitToken: () => { throw new Error('Error calling method on NPObject.'); } };
  const { document, added } = pluginDocument({}, own);
  const { keyBridge } = loadPageApi(win, { navigator: { mimeTypes: { [PLUGIN]: {} } }, document });
  assert.strictEqual(await keyBridge.zqGetSN(), 'KB2026-0001');
  assert.deepStrictEqual(await outcome(keyBridge.zqInitToken()),
    { code: 'plugin_error', message: 'Error calling method on NPObject.', isError: true });
  assert.strictEqual(added.length, 0);
});

test('without the plug-in the extension answers each call, matched by id, errors rejecting with their code', async () => {
  const answers = {
    zqGetCount: { result: 1 }, zqGetSN: { result: 'KB2026-0001' },
    zqInitToken: { error: { code: 'consent_refused', message: 'The user refused.' } }, GetVersion: { result: '3.2.1.0' },
  };
  const { win, keyBridge } = pageWithExtension((call) => answers[call.method]);
  const results = await Promise.all([keyBridge.GetVersion(), keyBridge.zqGetCount(), keyBridge.zqInitToken(), keyBridge.zqGetSN()].map(outcome));
  assert.deepStrictEqual(results, [
    { value: '3.2.1.0' }, { value: 1 }, { code: 'consent_refused', message: 'The user refused.', isError: true }, { value: 'KB2026-0001' },
  ]);
  const calls = win.tagged('call');
  assert.deepStrictEqual(calls.map((c) => Object.keys(c).sort().join()), Array(4).fill('id,keybridge,method'));
  assert.strictEqual(new Set(calls.map((c) => c.id)).size, 4, 'each call its own id');
});

test('answers for ids the page did not give, or given twice, change nothing', async () => {
  let first;
  const { win, keyBridge } = pageWithExtension((call) => { first = call.id; return null; });
  const waiting = keyBridge.zqGetCount();
  let settled = false;
  waiting.then(() => { settled = true; });
  await settle();
  win.postMessage({ keybridge: 'answer', id: `${first}x`, result: 5 }, '*');
  win.postMessage({ keybridge: 'answer', id: 1, result: 5 }, '*');
  await settle();
  assert.strictEqual(settled, false);
  win.postMessage({ keybridge: 'answer', id: first, result: 1 }, '*');
  win.postMessage({ keybridge: 'answer', id: first, result: 2 }, '*');
  assert.strictEqual(await waiting, 1);
});

test('a content script that arrives late (after the load event) is waited for', async () => {
  const { keyBridge, clock } = pageWithExtension(() => ({ result: 1 }), { arrivesAfterMs: 1500 });
  const waiting = outcome(keyBridge.zqGetCount());
  await settle();
  clock.advance(1500);
  await settle();
  assert.deepStrictEqual(await waiting, { value: 1 });
});

test('with neither plug-in nor extension, calls reject with no_provider after a bounded wait', async () => {
  const clock = new FakeClock();
  const win = new FakeWindow('https://bank.example');
  const { keyBridge } = loadPageApi(win, { clock, navigator: {} });
  const waiting = outcome(keyBridge.zqGetSN());
  await settle();
  clock.advance(2999);
  await settle();
  assert.strictEqual(win.tagged('call').length, 0);
  clock.advance(1);
  assert.deepStrictEqual(await waiting, { code: 'no_provider',
    message: 'Neither the npKeyBridge plug-in nor the KeyBridge extension is present.', isError: true });
  assert.deepStrictEqual(win.tagged('hello'), [{ keybridge: 'hello' }]);
});

test('an extension that goes quiet in mid-call gives timeout after 100 s', async () => {
  const { keyBridge, clock } = pageWithExtension(() => null);
  const waiting = outcome(keyBridge.zqInitToken());
  await settle();
  clock.advance(100000);
  assert.deepStrictEqual(await waiting, { code: 'timeout', message: 'The KeyBridge extension did not answer in time.', isError: true });
  assert.strictEqual(clock.timers.size, 0);
});

test('the page gets the four methods and nothing else to change', () => {
  const { keyBridge } = pageWithExtension(() => null);
  assert.deepStrictEqual(Object.keys(keyBridge), ['zqGetCount', 'zqGetSN', 'zqInitToken', 'GetVersion']);
  assert.ok(Object.isFrozen(keyBridge));
});
