// The page the browser tests and the main job open: after its load event it calls the four
// methods through keyBridge, one after the other, shows what each gave and posts it all, as
// JSON, to /answers of the server it came from: {origin, answers: {method: {result} or {error}}}.
// With ?again=METHOD,... it then asks the server's /between (the test does something meanwhile)
// and calls those methods once more, posted as `again`.
'use strict';

async function callEach(methods) {
  const answers = {};
  for (const method of methods) {
    try {
      answers[method] = { result: await keyBridge[method]() };
    } catch (e) {
      answers[method] = { error: { code: e.code, message: e.message } };
    }
  }
  return answers;
}

window.addEventListener('load', async () => {
  const posted = { origin: location.origin, answers: await callEach(['zqGetCount', 'zqGetSN', 'zqInitToken', 'GetVersion']) };
  const again = new URLSearchParams(location.search).get('again');
  if (again) {
    await fetch('/between');
    posted.again = await callEach(again.split(','));
  }
  document.getElementById('answers').textContent = JSON.stringify(posted, null, 2);
  await fetch('/answers', { method: 'POST', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify(posted) });
});
