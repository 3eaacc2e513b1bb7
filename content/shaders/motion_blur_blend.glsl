// Lays the velocities of objects over those that the camera's motion gives.
#pragma pass blend=alpha depth=off cull=off mask=rgb

#pragma fragment
void main() {
    oColor = vColor * Texel(_MainTex, vUv) * 2.0;
}
