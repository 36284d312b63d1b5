"""Candidates the reviewer dropped after looking at their pictures on the contact sheets, each
with the reason. A candidate is named by its question name (shadow_taxi, face_ball_coin)."""

DROPS = {
}
