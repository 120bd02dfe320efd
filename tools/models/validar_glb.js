// Runs the Khronos glTF validator over every .glb under a folder and prints one line per file
// with problems; exits 1 when any file has an error.
//   node tools/models/validar_glb.js assets/models   (with gltf-validator installed by npm)
const fs = require('fs');
const path = require('path');
const validator = require('gltf-validator');

function glbs(dir) {
  return fs.readdirSync(dir, {withFileTypes: true}).flatMap((e) => {
    const p = path.join(dir, e.name);
    return e.isDirectory() ? glbs(p) : (p.endsWith('.glb') ? [p] : []);
  });
}

(async () => {
  let erros = 0, avisos = 0;
  const arquivos = glbs(process.argv[2] || 'assets/models').sort();
  for (const f of arquivos) {
    const r = await validator.validateBytes(new Uint8Array(fs.readFileSync(f)), {
      externalResourceFunction: () => Promise.reject(new Error('recurso externo')),
    });
    const i = r.issues;
    erros += i.numErrors;
    avisos += i.numWarnings;
    if (i.numErrors > 0 || i.numWarnings > 0) {
      const codigos = [...new Set(i.messages.map((m) => m.code))].join(',');
      console.log(`${f}: erros=${i.numErrors} avisos=${i.numWarnings} ${codigos}`);
    }
  }
  console.log(`VALIDADOR arquivos=${arquivos.length} erros=${erros} avisos=${avisos}`);
  process.exit(erros > 0 ? 1 : 0);
})();
