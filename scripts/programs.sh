# Sourced by the scripts: the programs listed in programs.txt beside this file.
# GAMES_DIRS holds their source folders, GAMES_EXES their names, in the same order.
GAMES_DIRS=()
GAMES_EXES=()
while read -r games_dir games_exe; do
  [[ -z "$games_dir" || "$games_dir" == \#* ]] && continue
  GAMES_DIRS+=("$games_dir")
  GAMES_EXES+=("$games_exe")
done < "$(dirname "${BASH_SOURCE[0]}")/programs.txt"
unset games_dir games_exe
