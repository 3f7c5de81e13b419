// The checks on everything that crosses the extension: calls from pages, answers from the host,
// the sender's origin, and the manifest that fixes the extension's ids.
'use strict';

const assert = require('node:assert/strict');
const crypto = require('node:crypto');
const fs = require('node:fs');
const path = require('node:path');
const test = require('node:test');
const { SOURCE, loadScripts, plain } = require('../support/browser-fakes.js');

const m = loadScripts(['extension/messages.js'], {});
const BAD = { error: { code: 'bad_request', message: 'Only zqGetCount, zqGetSN, zqInitToken and GetVersion may be called.' } };

test('a call passes as its id and method only', () => {
  const cases = [
    [{ id: 1, method: 'zqGetCount' }, { id: 1, method: 'zqGetCount' }],
    [{ id: 'a-1', method: 'zqGetSN' }, { id: 'a-1', method: 'zqGetSN' }],
    [{ id: 0, method: 'zqInitToken', origin: 'https://forged.example', extra: [1] },
     { id: 0, method: 'zqInitToken' }],
    [{ id: -5, method: 'GetVersion', keybridge: 'call' }, { id: -5, method: 'GetVersion' }],
    [{ id: 'x'.repeat(128), method: 'GetVersion' }, { id: 'x'.repeat(128), method: 'GetVersion' }],
    // a method name that is not one of the four gets an answer, so the page does not wait
    [{ id: 2, method: 'zqgetcount' }, { id: 2, ...BAD }],
    [{ id: 3, method: 'constructor' }, { id: 3, ...BAD }],
    [{ id: 4, method: 'toString' }, { id: 4, ...BAD }],
    [{ id: 5 }, { id: 5, ...BAD }],
    [{ id: 6, method: ['zqGetCount'] }, { id: 6, ...BAD }],
    [{ id: 7, method: { toString: () => 'zqGetCount' } }, { id: 7, ...BAD }],
    // no id to answer to: dropped
    [{ method: 'zqGetCount' }, null],
    [{ id: null, method: 'zqGetCount' }, null],
    [{ id: '', method: 'zqGetCount' }, null],
    [{ id: 'x'.repeat(129), method: 'zqGetCount' }, null],
    [{ id: 1.5, method: 'zqGetCount' }, null],
    [{ id: 2 ** 53, method: 'zqGetCount' }, null],
    [{ id: NaN, method: 'zqGetCount' }, null],
    [{ id: true, method: 'zqGetCount' }, null],
    [{ id: { n: 1 }, method: 'zqGetCount' }, null],
    ['{"id":1,"method":"zqGetCount"}', null],
    [null, null],
    [undefined, null],
    [42, null],
  ];
  for (const [input, expected] of cases)
    assert.deepStrictEqual(plain(m.readCall(input)), expected, JSON.stringify(input));
});

test("an answer's body is rebuilt from its result or error", () => {
  const cases = [
    [{ id: 1, result: 1 }, { result: 1 }],
    [{ id: 1, result: 0 }, { result: 0 }],
    [{ id: 1, result: -2147483648 }, { result: -2147483648 }],
    [{ id: 1, result: '' }, { result: '' }],
    [{ id: 1, result: 'KB2026-0001', extra: 1 }, { result: 'KB2026-0001' }],
    [{ id: 1, error: { code: 'origin_not_allowed', message: 'no', data: 1 } },
     { error: { code: 'origin_not_allowed', message: 'no' } }],
    [{ id: 1, error: { code: 'consent_refused' } }, { error: { code: 'consent_refused', message: 'consent_refused' } }],
    [{ id: 1, error: { code: 'timeout', message: 5 } },
     { error: { code: 'timeout', message: 'The KeyBridge native host did not answer in time.' } }],
    [{ id: 1, error: 'bad', result: 1 }, null],
    [{ id: 1, error: null }, null],
    [{ id: 1, error: { code: 4 } }, null],
    [{ id: 1 }, null],
    [{ id: 1, result: null }, null],
    [{ id: 1, result: true }, null],
    [{ id: 1, result: [1] }, null],
    [{ id: 1, result: Infinity }, null],
    [null, null],
    ['result', null],
  ];
  for (const [input, expected] of cases)
    assert.deepStrictEqual(plain(m.readAnswerBody(input)), expected, JSON.stringify(input));
});

test("the page origin is the browser's, from a tab of this extension only", () => {
  const own = 'fcooaifacoankchekdeibpfjaimeahoi';
  const tab = { id: 3 };
  const cases = [
    [{ id: own, tab, origin: 'https://bank.example', url: 'https://other.example/x' }, 'https://bank.example'],
    [{ id: own, tab, url: 'http://127.0.0.1:8123/page.html?q=1#f' }, 'http://127.0.0.1:8123'],
    [{ id: own, tab, url: 'https://bank.example:8443/a/b' }, 'https://bank.example:8443'],
    [{ id: own, tab, url: 'about:blank' }, 'null'],
    [{ id: own, tab, url: 'not a url' }, null],
    [{ id: own, tab }, null],
    [{ id: own, origin: 'https://bank.example' }, null], // an extension page, not a tab
    [{ id: 'another-extension', tab, origin: 'https://bank.example' }, null],
    [undefined, null],
  ];
  for (const [sender, expected] of cases)
    assert.strictEqual(m.senderOrigin(sender, own), expected, JSON.stringify(sender));
});

test("the manifest's key gives the fixed Chromium id, and it names the gecko id", () => {
  const manifest = JSON.parse(fs.readFileSync(path.join(SOURCE, 'extension/manifest.json'), 'utf8'));
  const digest = crypto.createHash('sha256').update(Buffer.from(manifest.key, 'base64')).digest('hex');
  const id = [...digest.slice(0, 32)].map((c) => String.fromCharCode(97 + parseInt(c, 16))).join('');
  assert.strictEqual(id, 'fcooaifacoankchekdeibpfjaimeahoi');
  assert.strictEqual(manifest.browser_specific_settings.gecko.id, 'keybridge@keybridge.local');
  assert.strictEqual(manifest.manifest_version, 3);
  assert.deepStrictEqual(manifest.permissions, ['nativeMessaging']);
});

test('the manifest loads the scripts in an order that defines each name before use', () => {
  const manifest = JSON.parse(fs.readFileSync(path.join(SOURCE, 'extension/manifest.json'), 'utf8'));
  const lists = [manifest.background.scripts, ...manifest.content_scripts.map((c) => c.js)];
  for (const list of lists) {
    assert.strictEqual(list[0], 'messages.js');
    for (const file of list)
      assert.ok(fs.existsSync(path.join(SOURCE, 'extension', file)), file);
  }
  assert.strictEqual(manifest.background.service_worker, manifest.background.scripts.at(-1));
  const importLine = fs.readFileSync(path.join(SOURCE, 'extension/background.js'), 'utf8').match(/importScripts\(([^)]*)\)/)[1];
  assert.deepStrictEqual(importLine.split(',').map((s) => s.trim().slice(1, -1)), manifest.background.scripts.slice(0, -1));
});
