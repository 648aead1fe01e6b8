// Calls the running local service through the npm registry's Thrift library, with the
// JavaScript the Thrift compiler generated from the service's IDL, one connection per call
// as the office add-in makes them, and checks the answers.
//
//   node client.js GENERATED_DIR PORT USER_ID LOCAL_FILE FOLDER_NAME GROUP
//
// Exits 0 when every check passed; prints one line per check.
'use strict';

const path = require('path');
const thrift = require('thrift');

const [genDir, portText, userIdText, localFile, folderName, group] = process.argv.slice(2);
const ThriftService = require(path.join(genDir, 'ThriftService.js'));

const port = Number(portText);
const userId = Number(userIdText);
const kOwnSpace = 1;

function toNumber(value) {
  return typeof value === 'number' ? value : value.toNumber();
}

// One call on a fresh connection; resolves with the answer.
function call(method, ...args) {
  return new Promise((resolve, reject) => {
    const connection = thrift.createConnection('127.0.0.1', port, {
      transport: thrift.TBufferedTransport,
      protocol: thrift.TBinaryProtocol,
      connect_timeout: 10000,
    });
    connection.on('error', reject);
    const client = thrift.createClient(ThriftService, connection);
    client[method](...args, (error, answer) => {
      connection.end();
      if (error) reject(error);
      else resolve(answer);
    });
  });
}

let failures = 0;
function check(what, condition, detail) {
  console.log(`${condition ? 'ok' : 'FAILED'}: ${what}${condition ? '' : ` (${detail})`}`);
  if (!condition) failures += 1;
}

async function main() {
  const status = await call('getServiceStatus');
  check('getServiceStatus answers online (0)', status === 0, `got ${status}`);

  const folder = await call('createFolder', userId, kOwnSpace, 0, folderName);
  const folderId = toNumber(folder.id);
  check('createFolder answers a new id', folderId > 0, `id ${folderId}`);
  check('createFolder answers the UTF-8 name', folder.name === folderName, `name ${folder.name}`);
  check('createFolder answers a plain folder', folder.extraType === 0, `extra ${folder.extraType}`);

  const nodes = await call('listRemoteDir', 0, userId, kOwnSpace);
  const listed = nodes.find((node) => toNumber(node.id) === folderId);
  check('listRemoteDir lists the new folder', listed !== undefined, `${nodes.length} nodes`);
  check('listRemoteDir gives its name and parent',
        listed !== undefined && listed.name === folderName && toNumber(listed.parent) === 0,
        JSON.stringify(listed));

  const queued = await call('upload', localFile, folderId, userId, kOwnSpace, group);
  check('upload into the new folder is queued', queued === 0, `got ${queued}`);

  const refused = await call('upload', localFile, folderId, 0, kOwnSpace, group);
  check('upload for user id 0 is refused with -1000', refused === -1000, `got ${refused}`);

  console.log(`folder ${folderId}`);
}

main().then(
  () => process.exit(failures === 0 ? 0 : 1),
  (error) => {
    console.log(`FAILED: ${error && error.stack ? error.stack : error}`);
    process.exit(1);
  });
