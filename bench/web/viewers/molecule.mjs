// The viewer's first molecule as kelvarin-xyz writes it, and as a PDB file
// of bare atoms (HETATM records, no bonds) that every peer reads.
import { execFileSync } from 'node:child_process';

export function firstMolecule(xyzTool) {
  const lines = execFileSync(xyzTool, { encoding: 'utf8' }).split('\n');
  const count = Number(lines[0]);
  if (!Number.isInteger(count) || count <= 0) throw new Error(`${xyzTool} wrote no atom count first`);
  const atoms = lines.slice(2, 2 + count).map((line) => {
    const [element, x, y, z] = line.trim().split(/\s+/);
    return { element, x: Number(x), y: Number(y), z: Number(z) };
  });
  if (atoms.length !== count || atoms.some((a) => !a.element || [a.x, a.y, a.z].some(Number.isNaN)))
    throw new Error(`${xyzTool}: the first molecule's ${count} atoms do not follow its count`);
  return { name: lines[1].trim(), atoms };
}

// Columns as the PDB format fixes them: serial 7-11, name 13-16, residue
// 18-20, chain 22, coordinates from 31 in 8.3, element 77-78.
export function toPdb(molecule) {
  const f = (v) => v.toFixed(3).padStart(8);
  const records = molecule.atoms.map((a, i) => {
    const name = (a.element.length === 1 ? ` ${a.element}` : a.element) + String(i + 1);
    return `HETATM${String(i + 1).padStart(5)} ${name.slice(0, 4).padEnd(4)} MOL A   1    ` +
      `${f(a.x)}${f(a.y)}${f(a.z)}  1.00  0.00          ${a.element.toUpperCase().padStart(2)}`;
  });
  return [`COMPND    ${molecule.name.toUpperCase()}`, ...records, 'END', ''].join('\n');
}
